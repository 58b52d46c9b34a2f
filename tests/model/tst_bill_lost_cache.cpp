// labels: integration
// The bill head JSON and the lost-bill cache: what is written and when, whose record is offered
// (never a bill still open), restoring (the typed bill whole: amount due with its expense lines,
// the bill's own accounts, its orders; stored again at once, a broken record kept) with what a
// save then sends to the stand-in, and a bill that survives SIGKILL and SIGTERM of the program
// typing it (a real preferences file, a real child process).
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "platform/json_file_preferences.h"
#include "scripted_dialogs.h"
#include "standin_bill_info_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>

namespace tst_bill_lost_cache {

namespace {
using Json = nlohmann::ordered_json;

void signInAs(qint64 firmId, qint64 userId)
{
    Firm::reset();
    FirmData record;
    record.firmId = firmId;
    record.userId = userId;
    record.viewCostPrice = true;
    record.userName = QStringLiteral("管理员");
    Firm::signIn(record);
}

// A sales draft with two lines (one with a batch), a partner, a payment and a reduction.
void fillDraft(BM &bill, qint64 type = 4)
{
    bill.typeId = BillType{type};
    bill.tp.id = 7;
    bill.tp.name = QStringLiteral("王五");
    bill.warehouse.id = 1;
    bill.warehouse.name = QStringLiteral("总仓");
    bill.foreDebt = 10;
    bill.commentCtrl->setText(QStringLiteral("下午送"));
    auto cashLine = std::make_shared<SubjectItem>();
    cashLine->code = QStringLiteral("1001");
    cashLine->name = QStringLiteral("现金");
    bill.cash.itemList = {cashLine};
    for (qint64 goods : {601, 603}) {
        auto *line = new CartGoods(&bill);
        line->id = goods;
        line->name = QStringLiteral("货品%1").arg(goods);
        line->whseId = 1;
        auto sku = std::make_shared<GoodsSku>(line);
        sku->idMap[SkuKey::spec] = goods * 10;
        sku->price = sku->cartPrice = 12.5;
        sku->setQty(2);
        line->itemList.append(sku);
        if (goods == 603)
            sku->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2024-03-01"), 3.0, std::nullopt});
        bill.addCartGoods(line);
    }
    bill.refreshTotal();
    bill.cash.setMoney(0, 20);
    bill.refreshTotal();
}

const CartGoods *lineOf(const BM &bill, qint64 goodsId)
{
    for (const CartGoods *line : bill.cartGoodsList)
        if (line->id == goodsId)
            return line;
    return nullptr;
}

std::optional<Json> storedRecord() { return SpUtil::getObject(BM::lostCacheKey()); }

// The firm's money accounts as a new bill loads them (and the expense payers of types 1 to 6).
void threeAccounts(BM &bill)
{
    bill.cash.itemList.clear();
    bill.expCash.itemList.clear();
    for (const auto &[code, name] : {std::pair{"1001", "现金"}, std::pair{"1002", "银行"}, std::pair{"1003", "微信"}}) {
        auto item = std::make_shared<SubjectItem>();
        item->code = QString::fromLatin1(code);
        item->name = QString::fromUtf8(name);
        bill.cash.itemList << item;
        auto payer = std::make_shared<SubjectItem>(*item);
        payer->type = 2;
        bill.expCash.itemList << payer;
    }
}

double accountMoney(const BM &bill, const char *code)
{
    for (const auto &item : bill.cash.itemList)
        if (item->code == QLatin1String(code))
            return item->money;
    return -1; // not in the list
}

QStringList accountCodes(const BM &bill)
{
    QStringList codes;
    for (const auto &item : bill.cash.itemList)
        codes << item->code;
    return codes;
}

Json withoutToken(Json record)
{
    record.erase("bill_token");
    return record;
}
} // namespace

struct TypedBill {
    qint64 type = 4;
    double expense = 0; // a freight line, when not 0
    qint64 expenseType = 0;
    double paid = 0; // on 现金
    QList<qint64> orders;
    double advance = 0;
    bool oldRecord = false; // written by a build that kept no order ids
    QString defaultCash;
};

} // namespace tst_bill_lost_cache
Q_DECLARE_METATYPE(tst_bill_lost_cache::TypedBill)
namespace tst_bill_lost_cache {

class TstBillLostCache : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    static std::unique_ptr<BM> newBill() { return std::unique_ptr<BM>(BM::newBill()); }

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillInfoRoutes(m_standin->server());
    }
    void cleanupTestCase()
    {
        Firm::reset();
        firmFormat() = FirmFormat{};
        m_standin.reset();
        m_prefs.reset();
    }
    void init()
    {
        m_prefs->reopen();
        for (const auto &[firm, user] : {std::pair{1001, 7}, std::pair{1001, 8}, std::pair{1002, 7}}) {
            signInAs(firm, user);
            SpUtil::remove(BM::lostCacheKey());
        }
        signInAs(1001, 7);
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        BillConfigData config;
        config.typeName = QStringLiteral("销售单");
        Firm::billConfigList.insert(4, config);
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
    }
    void cleanup() { m_dialogs.reset(); }

    // --- head ---
    void headKeys()
    {
        auto bill = newBill();
        QCOMPARE(bill->billHeadToJson(), Json::object()); // type 0
        fillDraft(*bill);
        bill->createTime.clear();
        const Json head = bill->billHeadToJson();
        QStringList keys;
        for (auto it = head.begin(); it != head.end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, QStringList({"date", "code", "id", "type_id", "status", "settle", "source", "type_name",
                                    "discount", "round", "sum_total", "sum_qty", "sum_spec_qty", "discount_tips",
                                    "discount_total", "sum_final_total", "order_money", "comment", "bill_debt",
                                    "fore_debt", "sum_custom1", "sum_custom2", "sum_custom3", "total_debt",
                                    "delivery_name", "courier_no", "promote_tips", "owner_id", "owner_name",
                                    "maker_name", "create_time", "account_time", "send_time", "account_name",
                                    "send_name", "shop_id", "shop_name", "count", "max_autoId", "invoice",
                                    "preferential", "auto_bill_round"}));
        QCOMPARE(head["create_time"], Json(""));
        QCOMPARE(head["type_name"], Json("销售单"));
        QCOMPARE(head["comment"], Json("下午送"));
        QCOMPARE(head["count"], Json(2));
        QVERIFY(head["sum_final_total"].is_number_float());

        auto other = newBill();
        other->typeId = BillType::Sale;
        QVERIFY(other->billHeadFromJson(head));
        QCOMPARE(other->finalTotal, bill->finalTotal);
        QCOMPARE(other->commentCtrl->text(), QStringLiteral("下午送"));
        QCOMPARE(other->maxAutoId, bill->maxAutoId);
        QCOMPARE(other->createTime, QString());
        Json broken = head;
        broken["sum_total"] = 5; // an amount must be a real
        auto untouched = newBill();
        untouched->typeId = BillType::Sale;
        QVERIFY(!untouched->billHeadFromJson(broken));
        QCOMPARE(untouched->commentCtrl->text(), QString());
    }

    void totalDebt_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<double>("expected");
        // foreDebt 10.004, bill debt 30, order money 2, cash 20, the account's debt 77
        QTest::newRow("saved: the partner account's debt") << qint64(4) << qint64(1) << 77.0;
        QTest::newRow("draft receipt: fore debt minus cash") << qint64(14) << qint64(0) << -10.0;
        QTest::newRow("draft sales order: fore debt minus cash") << qint64(6) << qint64(0) << -10.0;
        QTest::newRow("draft sale: fore debt plus debt plus order") << qint64(4) << qint64(0) << 42.0;
    }
    void totalDebt()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, status);
        QFETCH(double, expected);
        auto bill = newBill();
        bill->typeId = BillType{type};
        bill->status = status;
        bill->foreDebt = 10.004;
        bill->setBillDebt(30);
        bill->orderMoney = 2;
        bill->cash.sumMoney = 20;
        AcntTotalData account;
        account.debt = 77;
        bill->tpAccount = account;
        QCOMPARE(bill->billHeadToJson()["total_debt"].get<double>(), expected);
    }

    // --- writing ---
    void notWritten_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("no lines") << "no lines";
        QTest::newRow("lines without SKUs") << "no skus";
        QTest::newRow("not a draft") << "posted";
    }
    void notWritten()
    {
        QFETCH(QString, state);
        auto bill = newBill();
        if (state == "no lines") {
            bill->typeId = BillType::Sale;
        } else {
            fillDraft(*bill);
            if (state == "no skus")
                for (CartGoods *line : std::as_const(bill->cartGoodsList))
                    line->itemList.clear();
            else
                bill->status = 1;
        }
        bill->saveBillLostCache();
        QVERIFY(!storedRecord());
    }

    void writtenToTheFile()
    {
        auto bill = newBill();
        fillDraft(*bill);
        bill->saveBillLostCache();
        // Not by the window's thread, which a busy disk held for each tick: the file follows
        // a turn later, under this firm and user.
        QVERIFY(!m_prefs->fileText().contains("billLostCache/1001/7"));
        QTRY_VERIFY(m_prefs->fileText().contains("billLostCache/1001/7"));
        m_prefs->reopen();
        const auto record = storedRecord();
        QVERIFY(record);
        QCOMPARE((*record)["goods"].size(), size_t(2));
        QStringList keys;
        for (auto it = record->begin(); it != record->end(); ++it)
            keys << QString::fromStdString(it.key());
        QCOMPARE(keys, QStringList({"bill", "customer", "select_addr", "warehouse", "warehouse_ex", "expenses", "cash",
                                    "exp_cash", "goods", "image_files", "bill_token", "order_id_list"}));
    }

    void offer_data()
    {
        QTest::addColumn<qint64>("openType");
        QTest::addColumn<qint64>("firmId");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<bool>("writerOpen");
        QTest::addColumn<bool>("offered");
        QTest::newRow("same type, same account") << qint64(4) << qint64(1001) << qint64(7) << false << true;
        QTest::newRow("a purchase bill") << qint64(1) << qint64(1001) << qint64(7) << false << false;
        QTest::newRow("another user of the firm") << qint64(4) << qint64(1001) << qint64(8) << false << false;
        QTest::newRow("another firm") << qint64(4) << qint64(1002) << qint64(7) << false << false;
        QTest::newRow("the writer still open") << qint64(4) << qint64(1001) << qint64(7) << true << false;
    }
    void offer()
    {
        QFETCH(qint64, openType);
        QFETCH(qint64, firmId);
        QFETCH(qint64, userId);
        QFETCH(bool, writerOpen);
        QFETCH(bool, offered);
        auto writer = newBill();
        fillDraft(*writer);
        writer->saveBillLostCache();
        // The bill that wrote the record is never offered its own.
        writer->readBillLostCache();
        QVERIFY(!writer->lostBillOffer());
        const Json written = *storedRecord();
        if (!writerOpen)
            writer.reset(); // its tab closed: the record stays for later

        signInAs(firmId, userId);
        auto open = newBill();
        open->typeId = BillType{openType};
        open->readBillLostCache();
        QCOMPARE(open->lostBillOffer(), offered);
        // "放弃" of another account, or beside the live writer, leaves the record as written.
        open->discardBillLostCache();
        signInAs(1001, 7);
        if (firmId != 1001 || userId != 7 || writerOpen)
            QCOMPARE(storedRecord().value_or(Json::object()), written);
        else
            QCOMPARE(storedRecord().value_or(Json::object()), Json::object());
    }

    // A saved bill has no claim to the cache any more: no tick, close or quit writes it, and
    // its "继续开单" bill (a new token) writes its own record again.
    void savedBillIsNotWritten()
    {
        m_standin->signIn();
        auto bill = newBill();
        fillDraft(*bill);
        bill->saveBillLostCache();
        QVERIFY(storedRecord() && !storedRecord()->empty());
        QVERIFY(testenv::wait(bill->saveBill(0)));
        QCOMPARE(*storedRecord(), Json::object());
        QVERIFY(bill->lostCacheToken().isEmpty());
        // The draft stays on the screen as saved (status 0, id 0, its lines): still nothing.
        bill->isSaved = false; // "查看单据" before its load has ended
        bill->saveBillLostCache();
        QCOMPARE(*storedRecord(), Json::object());
        bill->id = 88; // the stored draft loaded
        bill->saveBillLostCache();
        QCOMPARE(*storedRecord(), Json::object());
    }


    // --- restoring ---
    void restore()
    {
        auto writer = newBill();
        fillDraft(*writer);
        threeAccounts(*writer);
        writer->cash.setMoney(0, 20);
        writer->expenses.findAddItem(QStringLiteral("640301"), 0, {.money = 10, .name = QStringLiteral("运费")});
        writer->expenses.refreshMoney();
        writer->refreshTotal();
        QCOMPARE(writer->finalTotal, 72.5);
        writer->saveBillLostCache();
        const Json stored = *storedRecord();
        const double typedDue = writer->finalTotal, typedDebt = writer->billDebt();
        writer.reset(); // the program ended

        auto open = newBill();
        open->typeId = BillType::Sale;
        threeAccounts(*open);
        open->readBillLostCache();
        QVERIFY(open->lostBillOffer());
        QVERIFY(open->restoreBillLostCache());
        // Recomputed: the amount due and the debt are those of the bill that was typed.
        QCOMPARE(open->finalTotal, typedDue);
        QCOMPARE(open->billDebt(), typedDebt);
        QCOMPARE(accountCodes(*open), (QStringList{"1001", "1002", "1003"}));
        QCOMPARE(accountMoney(*open, "1001"), 20.0);
        QCOMPARE(open->cartGoodsList.size(), 2);
        QVERIFY(lineOf(*open, 603));
        QCOMPARE(lineOf(*open, 603)->itemList[0]->qty(), 3.0);
        QCOMPARE(open->tp.id, std::optional<qint64>(7));
        QCOMPARE(open->commentCtrl->text(), QStringLiteral("下午送"));
        // Stored again at once as the open bill's record: a crash now still keeps it.
        const auto again = storedRecord();
        QVERIFY(again);
        QCOMPARE(withoutToken(*again), withoutToken(stored));
        QCOMPARE(QString::fromStdString((*again)["bill_token"].get<std::string>()), open->lostCacheToken());
        QVERIFY(!open->lostBillOffer()); // a second reload offers nothing
    }

    void brokenRecordKept()
    {
        auto writer = newBill();
        fillDraft(*writer);
        writer->saveBillLostCache();
        writer.reset();
        Json record = *storedRecord();
        record["goods"][1]["item_list"][0]["qty"] = 5; // an integer where a real belongs
        SpUtil::putObject(BM::lostCacheKey(), record);

        auto open = newBill();
        open->typeId = BillType::Sale;
        open->commentCtrl->setText(QStringLiteral("正在录入"));
        open->readBillLostCache();
        QVERIFY(open->lostBillOffer());
        QVERIFY(!open->restoreBillLostCache());
        QCOMPARE(open->cartGoodsList.size(), 0);
        QCOMPARE(open->commentCtrl->text(), QStringLiteral("正在录入"));
        QCOMPARE(open->tp.id, std::optional<qint64>());
        QCOMPARE(*storedRecord(), record);
        QCOMPARE(m_dialogs->toasts.size(), 1);
        QVERIFY(m_dialogs->toasts.first().contains(QStringLiteral("无法读取")));
    }

    // The file damaged under a typed bill (a disk that lost its end): the next start sets it
    // aside whole and says so, and offers nothing. The same again at once with the next bill:
    // the second file is set aside beside the first, so both bills are still on the disk.
    void damagedFileAtStartIsSetAsideWithItsBill()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("preferences.json"));
        const auto closePrefs = qScopeGuard([this] { m_prefs->reopen(); });
        const auto startOn = [&file] {
            SpUtil::reset();
            SpUtil::setBackend(std::make_shared<JsonFilePreferencesService>(file));
            SpUtil::setSecretStore(std::make_shared<MemorySecretStore>());
            testenv::wait(SpUtil::getInstance());
        };
        QList<QByteArray> damaged;
        for (const QString &comment : {QStringLiteral("第一张"), QStringLiteral("第二张")}) {
            startOn();
            auto bill = newBill();
            fillDraft(*bill);
            bill->commentCtrl->setText(comment);
            bill->saveBillLostCache();
            QVERIFY(SpUtil::flush());
            bill.reset();
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QByteArray text = f.readAll();
            QVERIFY(text.contains(comment.toUtf8()));
            text.chop(text.size() / 3);
            QVERIFY(f.resize(0));
            QCOMPARE(f.write(text), text.size());
            f.close();
            damaged << text;

            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^preferences: the file could not be read; kept as .*preferences\\.json\\.bad-")));
            startOn();
            auto open = newBill();
            open->typeId = BillType::Sale;
            open->readBillLostCache();
            QVERIFY(!open->lostBillOffer());
        }
        SpUtil::putInt(QStringLiteral("after"), 1);
        QVERIFY(SpUtil::flush());
        QList<QByteArray> kept;
        for (const QString &name : QDir(dir.path()).entryList({QStringLiteral("preferences.json.bad-*")})) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            kept << f.readAll();
        }
        std::sort(kept.begin(), kept.end());
        std::sort(damaged.begin(), damaged.end());
        QCOMPARE(kept, damaged);
    }

    void saveEmptiesOnlyItsOwn()
    {
        auto first = newBill();
        fillDraft(*first);
        first->saveBillLostCache();
        auto second = newBill();
        fillDraft(*second);
        second->saveBillLostCache(); // the newer record is the second bill's
        first->clearOwnBillLostCache();
        QVERIFY(!storedRecord()->empty());
        second->clearOwnBillLostCache();
        QVERIFY(storedRecord()->empty());
        QVERIFY(second->lostCache.empty());
    }

    // A record restored into a new bill of the same type (the firm's three accounts) gives the
    // bill as it was typed, and a save then sends those figures.
    void restoredBillIsTheTypedBill_data()
    {
        QTest::addColumn<TypedBill>("typed");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("debt");
        QTest::addColumn<double>("bankSaved"); // 银行 after the save
        QTest::addColumn<double>("advance");
        TypedBill t;
        t.expense = 10;
        t.paid = 20;
        QTest::newRow("sales, freight charged, 现金 20") << t << 110.0 << 90.0 << 0.0 << 0.0;
        t = {};
        t.expense = 2;
        t.expenseType = 1;
        QTest::newRow("sales, 2 borne by the firm, unpaid") << t << 98.0 << 98.0 << 0.0 << 0.0;
        t = {};
        t.type = 1;
        t.expense = 10;
        t.paid = 50;
        QTest::newRow("purchase, freight, 现金 50") << t << 90.0 << 40.0 << 0.0 << 0.0;
        t = {};
        t.defaultCash = QStringLiteral("1002");
        QTest::newRow("sales, unpaid, default account 银行") << t << 100.0 << 100.0 << 100.0 << 0.0;
        t = {};
        t.orders = {501};
        t.advance = 30;
        QTest::newRow("sales from order 501, advance 30") << t << 100.0 << 70.0 << 0.0 << 30.0;
        t.oldRecord = true;
        QTest::newRow("older record: an advance without orders") << t << 100.0 << 100.0 << 0.0 << 0.0;
    }
    void restoredBillIsTheTypedBill()
    {
        QFETCH(TypedBill, typed);
        QFETCH(double, due);
        QFETCH(double, debt);
        QFETCH(double, bankSaved);
        QFETCH(double, advance);
        m_standin->signIn();
        m_standin->server().clearRequests();
        Firm::config = FirmDataConfig{};
        {
            auto writer = newBill();
            writer->typeId = BillType{typed.type};
            threeAccounts(*writer);
            writer->tp.id = 7;
            writer->warehouse.id = 1;
            auto *line = new CartGoods(writer.get());
            line->id = 601;
            line->name = QStringLiteral("茶杯");
            line->whseId = 1;
            auto sku = std::make_shared<GoodsSku>(line);
            sku->idMap[SkuKey::spec] = 50;
            sku->price = sku->cartPrice = 25;
            sku->setQty(4);
            line->itemList.append(sku);
            writer->addCartGoods(line);
            if (typed.expense != 0) {
                writer->expenses.findAddItem(QStringLiteral("640301"), typed.expenseType,
                                             {.money = typed.expense, .name = QStringLiteral("运费")});
                writer->expenses.refreshMoney();
            }
            writer->orderIdList = typed.orders;
            writer->orderMoney = typed.advance;
            writer->refreshTotal();
            if (typed.paid != 0)
                writer->cash.setMoney(0, typed.paid);
            writer->refreshTotal();
            QCOMPARE(writer->finalTotal, due);
            if (!typed.oldRecord)
                QCOMPARE(writer->billDebt(), debt);
            writer->saveBillLostCache();
        } // the program ended with the bill unsaved
        if (typed.oldRecord) {
            Json record = *storedRecord();
            record.erase("order_id_list");
            SpUtil::putObject(BM::lostCacheKey(), record);
        }

        auto open = newBill();
        open->typeId = BillType{typed.type};
        threeAccounts(*open);
        open->readBillLostCache();
        QVERIFY(open->lostBillOffer());
        QVERIFY(open->restoreBillLostCache());
        QCOMPARE(open->finalTotal, due);
        QCOMPARE(open->billDebt(), debt);
        QCOMPARE(accountCodes(*open), (QStringList{"1001", "1002", "1003"}));
        QCOMPARE(accountMoney(*open, "1001"), typed.paid);
        QCOMPARE(open->orderIdList, typed.oldRecord ? QList<qint64>() : typed.orders);
        QCOMPARE(open->orderMoney, advance);

        Firm::config->defaultCashCode = typed.defaultCash;
        QVERIFY(testenv::wait(open->saveBill(0)));
        QCOMPARE(accountMoney(*open, "1002"), bankSaved);
        QList<standin::Request> saves;
        for (const standin::Request &r : m_standin->server().requestsTo(QStringLiteral("bill/info")))
            if (r.method != QLatin1String("GET"))
                saves << r;
        QCOMPARE(saves.size(), 1);
        const Json body = Json::parse(saves.first().body.toStdString());
        QCOMPARE(body["final_total"].get<double>(), due);
        QCOMPARE(body["cash_money"].get<double>(), typed.paid + bankSaved);
        QCOMPARE(body["order_money"].get<double>(), advance);
        Json orders = Json::array();
        if (!typed.oldRecord)
            for (qint64 order : typed.orders)
                orders.push_back(order);
        QCOMPARE(body["order_id_list"], orders);
        QCOMPARE(*storedRecord(), Json::object()); // saved once: never offered again
    }

    // --- the program is killed ---
    void killed_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("signal");
        QTest::addColumn<double>("firstQty");
        QTest::newRow("SIGKILL after a write") << "kill" << int(SIGKILL) << 2.0;
        QTest::newRow("SIGTERM after an edit") << "term" << int(SIGTERM) << 9.0;
        QTest::newRow("SIGTERM after a draft save and a tick") << "saved" << int(SIGTERM) << 0.0;
    }
    void killed()
    {
        QFETCH(QString, mode);
        QFETCH(int, signal);
        QFETCH(double, firstQty);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("preferences.json"));
        // The store must not outlive the folder, also when a check fails.
        const auto closePrefs = qScopeGuard([] { SpUtil::reset(); });
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList childArgs{file, mode};
        if (mode == "saved") {
            m_standin->server().clearRequests();
            childArgs << m_standin->signIn().token; // ERP_CONFIG names the stand-in
        }
        child.start(QStringLiteral(LOST_BILL_CHILD), childArgs);
        QVERIFY(child.waitForStarted(10000));
        const QByteArray last = mode == "term" ? "edited" : mode == "saved" ? "saved" : "written";
        QByteArray out;
        QElapsedTimer timer;
        timer.start();
        // The event loop runs meanwhile: the stand-in answers the child's save from here.
        while (!out.contains(last) && timer.elapsed() < 60000 && child.state() == QProcess::Running) {
            QTest::qWait(20); // a turn while the child runs
            out += child.readAllStandardOutput();
        }
        QVERIFY2(out.contains(last), out.constData());
        ::kill(pid_t(child.processId()), signal);
        QVERIFY(child.waitForFinished(30000));
        if (signal == SIGTERM) {
            QCOMPARE(child.exitStatus(), QProcess::NormalExit); // an orderly quit
            QCOMPARE(child.exitCode(), 0);
        }

        // A new run of the program on the same file.
        SpUtil::reset();
        SpUtil::setBackend(std::make_shared<JsonFilePreferencesService>(file));
        SpUtil::setSecretStore(std::make_shared<MemorySecretStore>());
        testenv::wait(SpUtil::getInstance());
        const auto stored = storedRecord();
        QVERIFY(stored);
        if (mode == "saved") {
            // Saved once; neither the tick nor the quit brought the bill back.
            QCOMPARE(m_standin->server().requestsTo(QStringLiteral("bill/info")).size(), 1);
            QCOMPARE(*stored, Json::object());
            auto open = newBill();
            open->typeId = BillType::Sale;
            open->readBillLostCache();
            QVERIFY(!open->lostBillOffer());
            return;
        }
        auto open = newBill();
        open->typeId = BillType::Sale;
        open->readBillLostCache();
        QVERIFY(open->lostBillOffer());
        QVERIFY(open->restoreBillLostCache());
        QCOMPARE(open->cartGoodsList.size(), 2);
        QVERIFY(lineOf(*open, 601));
        QCOMPARE(lineOf(*open, 601)->itemList[0]->qty(), firstQty);
        QCOMPARE(withoutToken(*storedRecord()), withoutToken(*stored)); // the bill whole
    }
};

QTEST_GUILESS_MAIN(TstBillLostCache)

#include "tst_bill_lost_cache.moc"

} // namespace tst_bill_lost_cache
