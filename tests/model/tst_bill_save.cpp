// labels: integration
// Saving bills against the stand-in: the checks in their order with their texts and limits,
// the questions and what they change, the body sent for a new and a stored bill, every answer
// code of the save loop with what was sent each time, what a refused save leaves, a double
// press, and one road from a new sales bill to the same bill loaded back.
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_info_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_fixture.h"
#include "standin_goods_routes.h"
#include "standin_object_store.h"
#include "standin_query.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "util/time_utils.h"

#include <QFile>
#include <QtTest>

namespace tst_bill_save {

namespace {
using Json = nlohmann::ordered_json;
// A type of its own: another test of the same program declares the plain function type.
struct BillSetup : std::function<void(BM &)> {
    using std::function<void(BM &)>::function;
};
using SaveInputs = QList<std::optional<QString>>;
using SaveChoices = QList<std::optional<int>>;

const QString kSaveGolden = QStringLiteral(TEST_DATA_DIR "/model/golden/bill_save/");

// Compares with the golden file, or rewrites it under ERP_UPDATE_GOLDEN=1.
bool matchesSaveGolden(const QString &name, const QString &text)
{
    QFile f(kSaveGolden + name);
    if (qEnvironmentVariableIsSet("ERP_UPDATE_GOLDEN")) {
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("missing golden file %s", qPrintable(f.fileName()));
        return false;
    }
    const QString want = QString::fromUtf8(f.readAll());
    if (want != text)
        qWarning("golden %s differs; got:\n%s", qPrintable(name), qPrintable(text));
    return want == text;
}

CartGoods *saveTestLine(BM &bill, qint64 goodsId, double qty = 2, double price = 10)
{
    auto *line = new CartGoods(&bill);
    line->id = goodsId;
    line->name = QStringLiteral("货品%1").arg(goodsId);
    line->code = QStringLiteral("G%1").arg(goodsId);
    line->unitId = 5;
    line->unitName = QStringLiteral("个");
    line->whseId = 1;
    auto sku = std::make_shared<GoodsSku>(line);
    sku->idMap[SkuKey::spec] = 50;
    sku->nameMap[SkuKey::spec] = QStringLiteral("个");
    sku->price = price;
    sku->cartPrice = price;
    sku->setQty(qty);
    line->itemList.append(sku);
    bill.cartGoodsList.append(line);
    return line;
}

GoodsBatch *saveTestBatch(GoodsSku &sku, const QString &code, const QString &date)
{
    auto batch = std::make_shared<GoodsBatch>(&sku, std::nullopt, QStringLiteral("yyyy-MM-dd"));
    batch->code = code;
    batch->setProdDate(date);
    sku.batchs.append(batch);
    return batch.get();
}

std::shared_ptr<SubjectItem> saveTestCash(BM &bill, const QString &code, const QString &name, double money)
{
    auto item = bill.cash.findAddItem(code, 0, {.money = money, .name = name});
    bill.cash.refreshMoney();
    return item;
}
} // namespace

} // namespace tst_bill_save
Q_DECLARE_METATYPE(tst_bill_save::BillSetup)
Q_DECLARE_METATYPE(tst_bill_save::SaveInputs)
Q_DECLARE_METATYPE(tst_bill_save::SaveChoices)
namespace tst_bill_save {

class TstBillSave : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }
    standin::Account &signedAccount()
    {
        for (standin::Account &a : server().accounts())
            if (a.code == QLatin1String("13800000001"))
                return a;
        return server().accounts().first();
    }
    QList<standin::Request> saves() const
    {
        QList<standin::Request> out;
        for (const standin::Request &r : m_standin->server().requestsTo(QStringLiteral("bill/info")))
            if (r.method != QLatin1String("GET"))
                out << r;
        return out;
    }
    bool save(qint64 status, std::optional<QString> acName = std::nullopt)
    {
        return testenv::wait(m_bill->saveBill(status, acName));
    }
    // A sales bill of partner 7 in warehouse 1 with one line of goods 601 (2 × 10).
    void salesBill(qint64 type = 4)
    {
        BM &b = *m_bill;
        b.typeId = BillType{type};
        TpData partner;
        partner.id = 7;
        partner.name = QStringLiteral("王五");
        b.tp = partner;
        b.warehouse.id = 1;
        b.warehouse.name = QStringLiteral("总仓");
        b.owner.id = 31;
        b.shopId = 1;
        b.date = QDateTime(QDate(2024, 6, 1), QTime(0, 0));
        b.createTime = QStringLiteral("2024-06-01 09:30");
        saveTestLine(b, 601);
        b.refreshTotal();
    }
    // The bill is stored on the stand-in under the id, as a form opened for it would hold it.
    void storedBill(qint64 id, qint64 type)
    {
        server().store().seed(QStringLiteral("bill_info"),
                              {Json{{"id", id}, {"type_id", type}, {"code", QStringLiteral("JH-%1").arg(id).toStdString()}}});
        m_bill->id = id;
        m_bill->code = QStringLiteral("JH-%1").arg(id);
    }

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::objectStore(server());
        standin::installGoodsRoutes(server());
        standin::installBillGoodsRoutes(server());
        standin::installBillInfoRoutes(server());
        standin::installBillListRoutes(server());
    }
    void cleanupTestCase()
    {
        m_bill.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        ENV::isDesktop = false;
        m_standin.reset();
        m_prefs.reset();
    }
    void init()
    {
        FirmData record;
        record.firmId = 1001;
        record.userId = 7;
        record.userName = QStringLiteral("管理员");
        record.placeBill = true;
        record.shopId = 1;
        Firm::signIn(record);
        Firm::config = FirmDataConfig{};
        for (qint64 type : {1, 4, 6, 7, 10, 11, 13, 14, 18}) {
            BillConfigData config;
            config.statusName = QStringLiteral("草稿,下单,发货");
            Firm::billConfigList.insert(type, config);
        }
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalDiscount = 2;
        ENV::isDesktop = true;
        server().clearRequests();
        server().store().collection(QStringLiteral("bill_info_attempt")).rows.clear();
        server().store().collection(QStringLiteral("bill_info")) = standin::Collection{};
        server().store().collection(QStringLiteral("scripted_answer")).rows.clear();
        signedAccount().firm.erase("place_bill");
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
    }
    void cleanup()
    {
        m_bill.reset();
        m_dialogs.reset();
    }

    // Each check refuses with its text before anything is sent; its limit itself passes.
    void checks_data()
    {
        QTest::addColumn<qint64>("status");
        QTest::addColumn<BillSetup>("setup");
        QTest::addColumn<QString>("refusal"); // "": saved

        const auto lines = [](int count) {
            return BillSetup([count](BM &b) {
                for (int i = 1; i < count; ++i)
                    saveTestLine(b, 1000 + i);
            });
        };
        const auto attachments = [](int count) {
            return BillSetup([count](BM &b) {
                for (int i = 0; i < count; ++i) {
                    ImgData image;
                    image.source = ImgSource::net;
                    image.fileKey = QStringLiteral("attach/1001/a%1.jpg").arg(i);
                    image.path = image.fileKey;
                    b.attachList << image;
                }
            });
        };
        QTest::newRow("no right: refused first") << qint64(1) << BillSetup([&](BM &b) {
            Firm::data.placeBill = false;
            for (int i = 0; i < 501; ++i)
                saveTestLine(b, 2000 + i);
        }) << QStringLiteral("你没有权限进行下单处理");
        QTest::newRow("no right: a draft is saved") << qint64(0) << BillSetup([](BM &) { Firm::data.placeBill = false; })
                                                    << QString();
        QTest::newRow("500 lines") << qint64(0) << lines(500) << QString();
        QTest::newRow("501 lines") << qint64(0) << lines(501) << QStringLiteral("一张单据不能超过500行明细！");
        QTest::newRow("6 attachments") << qint64(0) << attachments(6) << QString();
        QTest::newRow("7 attachments") << qint64(0) << attachments(7) << QStringLiteral("单据附件文件不能超过6个");
        QTest::newRow("comment 255") << qint64(0) << BillSetup([](BM &b) { b.commentCtrl->setText(QString(255, u'备')); })
                                     << QString();
        QTest::newRow("comment 256") << qint64(0) << BillSetup([](BM &b) { b.commentCtrl->setText(QString(256, u'备')); })
                                     << QStringLiteral("单据备注不能超过255个字符长度");
        QTest::newRow("transfer into its own warehouse") << qint64(0) << BillSetup([](BM &b) {
            b.typeId = BillType::Transfer;
            b.warehouseEx.id = 1;
        }) << QStringLiteral("调拨单出货和入货仓不能相同!");
        QTest::newRow("no customer") << qint64(0) << BillSetup([](BM &b) { b.tp = TpData{}; })
                                     << QStringLiteral("必须选择客户");
        QTest::newRow("no supplier") << qint64(0) << BillSetup([](BM &b) {
            b.typeId = BillType::Purchase;
            b.tp = TpData{};
        }) << QStringLiteral("必须选择供应商");
        QTest::newRow("line without warehouse") << qint64(0) << BillSetup([](BM &b) { b.cartGoodsList[0]->whseId = 0; })
                                                << QStringLiteral("货品601 必须选择仓库");
        QTest::newRow("transfer line without target") << qint64(0) << BillSetup([](BM &b) {
            b.typeId = BillType::Transfer;
            b.tp = TpData{};
            b.warehouseEx.id = 2;
        }) << QStringLiteral("货品601 必须选择调入仓库");
        QTest::newRow("quantity too large") << qint64(0) << BillSetup([](BM &b) { b.cartGoodsList[0]->qty = -100000000; })
                                            << QStringLiteral("货品601 数量输入过大，无法保存");
        QTest::newRow("amount too large") << qint64(0) << BillSetup([](BM &b) { b.cartGoodsList[0]->total = 1e10 + 1; })
                                          << QStringLiteral("货品601 金额输入过大，无法保存");
        QTest::newRow("discount too large") << qint64(0) << BillSetup([](BM &b) { b.cartGoodsList[0]->discount = 1000; })
                                            << QStringLiteral("货品601 折扣率数值过大，无法保存");
        QTest::newRow("line comment 256") << qint64(0) << BillSetup([](BM &b) {
            b.cartGoodsList[0]->comment = QString(256, u'注');
        }) << QStringLiteral("货品601 备注太长，不能超过255个字符，无法保存");
        QTest::newRow("custom 200") << qint64(0) << BillSetup([](BM &b) {
            b.cartGoodsList[0]->itemList[0]->custom3 = QString(200, u'c');
        }) << QString();
        QTest::newRow("custom 201") << qint64(0) << BillSetup([](BM &b) {
            b.cartGoodsList[0]->itemList[0]->custom2 = QString(201, u'c');
        }) << QStringLiteral("货品601 自定义输入太长！，不能超过200个字符");
        QTest::newRow("serial 51") << qint64(0) << BillSetup([](BM &b) {
            b.cartGoodsList[0]->itemList[0]->snList = {QString(50, u's'), QString(51, u's')};
        }) << QStringLiteral("货品601 序列号太长！，不能超过50个字符");
        QTest::newRow("batch code 51") << qint64(0) << BillSetup([](BM &b) {
            saveTestBatch(*b.cartGoodsList[0]->itemList[0], QString(51, u'b'), QStringLiteral("2024-01-01"));
        }) << QStringLiteral("货品601 批号太长！，不能超过50个字符");
        QTest::newRow("stocktake entered twice") << qint64(0) << BillSetup([](BM &b) {
            b.typeId = BillType::Stocktake;
            b.tp = TpData{};
            b.cartGoodsList[0]->itemList[0]->nameMap[SkuKey::colour] = QStringLiteral("红");
            saveTestBatch(*b.cartGoodsList[0]->itemList[0], QStringLiteral("B1"), QStringLiteral("2024-01-01"));
            CartGoods *again = saveTestLine(b, 601);
            again->itemList[0]->nameMap[SkuKey::colour] = QStringLiteral("红");
            saveTestBatch(*again->itemList[0], QStringLiteral("B1"), QStringLiteral("2024-01-01"));
        }) << QStringLiteral("货品601 盘点单 货品601 个 红 ，不能输入重复的盘点记录，请删除多余的数据。");
        QTest::newRow("stocktake: two batches of one SKU") << qint64(0) << BillSetup([](BM &b) {
            b.typeId = BillType::Stocktake;
            b.tp = TpData{};
            saveTestBatch(*b.cartGoodsList[0]->itemList[0], QStringLiteral("B1"), QStringLiteral("2024-01-01"));
            CartGoods *again = saveTestLine(b, 601);
            saveTestBatch(*again->itemList[0], QStringLiteral("B2"), QStringLiteral("2024-01-01"));
        }) << QString();
        QTest::newRow("batch goods without batch") << qint64(0) << BillSetup([](BM &b) {
            b.typeId = BillType::Purchase;
            b.cartGoodsList[0]->batchState = true;
        }) << QStringLiteral("货品601 必须选择输入批次");
        QTest::newRow("expiry goods without date") << qint64(0) << BillSetup([](BM &b) {
            b.typeId = BillType::Purchase;
            b.cartGoodsList[0]->expState = true;
            saveTestBatch(*b.cartGoodsList[0]->itemList[0], QStringLiteral("B1"), QString());
        }) << QStringLiteral("货品601 必须选择输入生产日期");
        QTest::newRow("account transfer not balanced") << qint64(0) << BillSetup([](BM &b) {
            b.typeId = BillType::AccountTransfer;
            b.tp = TpData{};
            qDeleteAll(b.cartGoodsList);
            b.cartGoodsList.clear();
            b.account.findAddItem(QStringLiteral("1001"), 0, {.money = 10.0});
            b.account.findAddItem(QStringLiteral("1002"), 0, {.money = -9.99});
            b.account.refreshMoney();
        }) << QStringLiteral("转入转出金额之和必须相等。");
    }
    void checks()
    {
        QFETCH(qint64, status);
        QFETCH(BillSetup, setup);
        QFETCH(QString, refusal);
        salesBill();
        setup(*m_bill);
        const bool saved = save(status);
        if (refusal.isEmpty()) {
            QVERIFY2(m_dialogs->tips.isEmpty(), qPrintable(m_dialogs->tips.join('\n')));
            QVERIFY(saved);
            QCOMPARE(saves().size(), 1);
        } else {
            QVERIFY(!saved);
            QCOMPARE(m_dialogs->tips, QStringList{refusal});
            QCOMPARE(m_dialogs->tipsRequests.first().title, QStringLiteral("提示"));
            QVERIFY(saves().isEmpty());
        }
    }

    // A line with SKUs but no goods is never dropped: the save stops and names it, the bill
    // keeps every line and nothing is sent. An empty line (no SKU) goes; nothing left ends with
    // the toast.
    void linesWithoutGoods()
    {
        salesBill();
        saveTestLine(*m_bill, 0);
        QVERIFY(!save(0));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("明细【货品0】没有对应的货品，无法保存，请删除后重新录入。")});
        QCOMPARE(m_bill->cartGoodsList.size(), 2);
        QVERIFY(saves().isEmpty());

        m_bill.reset(BM::newBill());
        salesBill();
        m_bill->cartGoodsList[0]->id = 0;
        m_bill->cartGoodsList[0]->itemList.clear();
        QVERIFY(!save(0));
        QVERIFY(m_bill->cartGoodsList.isEmpty());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("没有录入任何明细数据!"));
        QVERIFY(saves().isEmpty());
    }

    // The questions of orders and sales, their effect on the result and on the bill.
    void questions_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<BillSetup>("setup");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("alignStart");
        QTest::newRow("order posted") << qint64(6) << qint64(1) << BillSetup([](BM &) {})
                                      << QStringList{QStringLiteral("订单下单后，将产生订单库存，确认继续吗？")} << false;
        QTest::newRow("unpaid sale") << qint64(4) << qint64(1) << BillSetup([](BM &) {})
                                     << QStringList{QStringLiteral(
                                            "本单没有收款结清？确认继续吗？\n\n提示：如果本单有收款，可底部收款处添加现金、微信支付等信息")}
                                     << true;
        QTest::newRow("shipped without address") << qint64(4) << qint64(2) << BillSetup([](BM &b) { b.settle = 2; })
                                                 << QStringList{QStringLiteral("没有选择客户地址？确认发货吗？")} << false;
        QTest::newRow("paid sale with address") << qint64(4) << qint64(2) << BillSetup([](BM &b) {
            b.settle = 2;
            b.custAddress.id = 42;
        }) << QStringList{} << false;
        QTest::newRow("production without sides") << qint64(11) << qint64(0) << BillSetup([](BM &b) {
            b.tp = TpData{};
            b.cartGoodsList[0]->id = 0;
            b.cartGoodsList[0]->itemList.clear();
            saveTestCash(b, QStringLiteral("1001"), QStringLiteral("现金"), 5);
        }) << QStringList{QStringLiteral("没有选择货品, 确认下单吗？"), QStringLiteral("没有选择原料出库货品, 确认下单吗？"),
                          QStringLiteral("没有选择成品入库货品, 确认下单吗？")}
           << false;
    }
    void questions()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, status);
        QFETCH(BillSetup, setup);
        QFETCH(QStringList, asked);
        QFETCH(bool, alignStart);
        salesBill(type);
        setup(*m_bill);
        // Declined: false and nothing sent.
        QCOMPARE(save(status), asked.isEmpty());
        QCOMPARE(m_dialogs->confirms, asked.mid(0, 1));
        if (!asked.isEmpty()) {
            QCOMPARE(m_dialogs->confirmRequests.first().alignStart, alignStart);
            QVERIFY(saves().isEmpty());
            // Confirmed: every question in order, then the save.
            m_dialogs->confirms.clear();
            for (int i = 0; i < asked.size(); ++i)
                m_dialogs->confirmAnswers << true;
            QVERIFY(save(status));
            QCOMPARE(m_dialogs->confirms, asked);
            QCOMPARE(saves().size(), 1);
        }
    }

    // A default receipt account takes what is due; the others are cleared only when confirmed.
    // The firm's default receipt account: every other account is asked about before anything
    // changes, a "no" ends the save with the lines as typed, and the default account takes what
    // is still due after an order's advance.
    void defaultReceiptAccount_data()
    {
        QTest::addColumn<bool>("bankFirst");
        QTest::addColumn<double>("cashTyped"); // on 现金
        QTest::addColumn<double>("advance");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<double>("cashAfter");
        QTest::addColumn<double>("bankAfter");
        QTest::newRow("confirmed") << false << 5.0 << 0.0 << true << true << 0.0 << 20.0;
        QTest::newRow("declined") << false << 5.0 << 0.0 << false << false << 5.0 << 0.0;
        QTest::newRow("declined, 银行 listed first") << true << 5.0 << 0.0 << false << false << 5.0 << 0.0;
        QTest::newRow("an order's advance of 30 on 100") << false << 0.0 << 30.0 << true << true << 0.0 << 70.0;
    }
    void defaultReceiptAccount()
    {
        QFETCH(bool, bankFirst);
        QFETCH(double, cashTyped);
        QFETCH(double, advance);
        QFETCH(bool, confirm);
        QFETCH(bool, saved);
        QFETCH(double, cashAfter);
        QFETCH(double, bankAfter);
        Firm::config->defaultCashCode = QStringLiteral("1002");
        salesBill();
        if (advance != 0) {
            saveTestLine(*m_bill, 602, 8, 10); // due 100
            m_bill->orderIdList = {501};
            m_bill->orderMoney = advance;
            m_bill->refreshTotal();
        }
        std::shared_ptr<SubjectItem> cashLine, bank;
        if (bankFirst)
            bank = saveTestCash(*m_bill, QStringLiteral("1002"), QStringLiteral("银行"), 0);
        cashLine = saveTestCash(*m_bill, QStringLiteral("1001"), QStringLiteral("现金"), cashTyped);
        if (!bankFirst)
            bank = saveTestCash(*m_bill, QStringLiteral("1002"), QStringLiteral("银行"), 0);
        m_bill->refreshTotal();
        m_dialogs->confirmAnswers << confirm;
        QCOMPARE(save(0), saved);
        if (cashTyped != 0)
            QCOMPARE(m_dialogs->confirms,
                     QStringList{QStringLiteral("由于系统设置了销售单默认收款账户为【银行】，将清除【现金】的收款金额，确认继续吗")});
        else
            QVERIFY(m_dialogs->confirms.isEmpty());
        QCOMPARE(cashLine->money, cashAfter);
        QCOMPARE(bank->money, bankAfter);
        QCOMPARE(saves().size(), saved ? 1 : 0);
        if (!saved)
            return;
        const Json body = Json::parse(saves().first().body.toStdString());
        QCOMPARE(body["subject"].size(), 1u);
        QCOMPARE(body["cash_money"].get<double>(), bankAfter);
        QCOMPARE(body["order_money"].get<double>(), advance);
        QCOMPARE(m_bill->billDebt(), 0.0);
    }

    // A default receipt account the bill does not list (gone from the firm): the user is told,
    // once, and the amounts stay as typed; nothing is cleared, and a "no" saves nothing.
    void defaultReceiptAccountMissing_data()
    {
        QTest::addColumn<double>("cashTyped");
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cash typed, confirmed") << 5.0 << true;
        QTest::newRow("nothing typed, confirmed") << 0.0 << true;
        QTest::newRow("cash typed, declined") << 5.0 << false;
    }
    void defaultReceiptAccountMissing()
    {
        QFETCH(double, cashTyped);
        QFETCH(bool, confirm);
        Firm::config->defaultCashCode = QStringLiteral("1009");
        salesBill();
        const auto cashLine = saveTestCash(*m_bill, QStringLiteral("1001"), QStringLiteral("现金"), cashTyped);
        const auto bank = saveTestCash(*m_bill, QStringLiteral("1002"), QStringLiteral("银行"), 0);
        m_bill->refreshTotal();
        m_dialogs->confirmAnswers << confirm;
        QCOMPARE(save(0), confirm);
        QCOMPARE(m_dialogs->confirms.size(), 1);
        QVERIFY2(m_dialogs->confirms.first().contains(QStringLiteral("默认收款账户已不存在")), qPrintable(m_dialogs->confirms.first()));
        QVERIFY(!m_dialogs->confirms.first().contains(QStringLiteral("【】")));
        QCOMPARE(cashLine->money, cashTyped);
        QCOMPARE(bank->money, 0.0);
        QCOMPARE(saves().size(), confirm ? 1 : 0);
        if (!confirm)
            return;
        const Json body = Json::parse(saves().first().body.toStdString());
        QCOMPARE(body["cash_money"].get<double>(), cashTyped);
    }

    // The write-off question compares both sides exactly: 0.1 + 0.2 paid writes off 0.3.
    void writeOffTotal_data()
    {
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("reduction");
        QTest::addColumn<bool>("asked");
        QTest::newRow("0.1 + 0.2 against 0.3") << 0.1 << 0.2 << false;
        QTest::newRow("0.3 against 0.3") << 0.3 << 0.0 << false;
        QTest::newRow("0.29 against 0.3") << 0.29 << 0.0 << true;
    }
    void writeOffTotal()
    {
        QFETCH(double, paid);
        QFETCH(double, reduction);
        QFETCH(bool, asked);
        salesBill(14);
        qDeleteAll(m_bill->cartGoodsList);
        m_bill->cartGoodsList.clear();
        saveTestCash(*m_bill, QStringLiteral("1001"), QStringLiteral("现金"), paid);
        if (reduction != 0) {
            m_bill->expenses.findAddItem(QStringLiteral("640300"), 0, {.money = reduction, .name = QStringLiteral("优惠")});
            m_bill->expenses.refreshMoney();
        }
        TpAcntBillData open;
        open.id = 88;
        open.writeMoney = 0.3;
        m_bill->writeOffBills = {open};
        m_dialogs->confirmAnswers << true;
        QVERIFY(save(0));
        QCOMPARE(m_dialogs->confirms.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(m_dialogs->confirms.first(), QStringLiteral("（收款 金额+优惠）不等于本次核销总额，确认继续吗？"));
        const Json body = Json::parse(saves().first().body.toStdString());
        QCOMPARE(body["write_off_list"].dump(), std::string(R"([{"id":88,"money":0.3}])"));
    }

    // The final question: only for a stored bill with an action name and no earlier question.
    void finalQuestion_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("asked");
        QTest::newRow("stored purchase") << qint64(1) << qint64(1) << true
                                         << QStringList{QStringLiteral("过账后 将更改库存  将产生往来账 确认过账吗？")};
        QTest::newRow("new purchase") << qint64(1) << qint64(1) << false << QStringList{};
        QTest::newRow("stored order") << qint64(6) << qint64(2) << true << QStringList{};
        QTest::newRow("stored sale after the debt question")
            << qint64(4) << qint64(1) << true
            << QStringList{QStringLiteral("本单没有收款结清？确认继续吗？\n\n提示：如果本单有收款，可底部收款处添加现金、微信支付等信息")};
        QTest::newRow("stored transfer") << qint64(7) << qint64(1) << true
                                         << QStringList{QStringLiteral("过账后 将更改库存 确认过账吗？")};
    }
    void finalQuestion()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, status);
        QFETCH(bool, stored);
        QFETCH(QStringList, asked);
        salesBill(type);
        if (type == 7) {
            m_bill->tp = TpData{};
            m_bill->warehouseEx.id = 2;
            m_bill->cartGoodsList[0]->whseExId = 2;
        }
        if (stored)
            storedBill(5001, type);
        m_dialogs->confirmAnswers = {true, true};
        QVERIFY(save(status, QStringLiteral("过账")));
        QCOMPARE(m_dialogs->confirms, asked);
        QCOMPARE(saves().first().method, stored ? QStringLiteral("PUT") : QStringLiteral("POST"));
    }

    // What is sent for a new and for a stored bill, key by key.
    void bodies_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("post") << false;
        QTest::newRow("put") << true;
    }
    void bodies()
    {
        QFETCH(bool, stored);
        salesBill();
        m_bill->custAddress.id = 42;
        m_bill->deliveryName = QStringLiteral("顺丰");
        m_bill->courierNo = QStringLiteral("SF1");
        m_bill->commentCtrl->setText(QStringLiteral("按时送达"));
        m_bill->promoteTips = QStringLiteral("满100减5");
        m_bill->orderIdList = {71};
        m_bill->setInvoice(1);
        saveTestCash(*m_bill, QStringLiteral("1001"), QStringLiteral("现金"), 20);
        ImgData image;
        image.source = ImgSource::net;
        image.fileKey = QStringLiteral("attach/1001/old.jpg");
        image.path = image.fileKey;
        m_bill->attachList << image;
        if (stored)
            storedBill(5002, 4);
        m_dialogs->confirmAnswers << true; // the stored bill's final question
        m_bill->refreshTotal();
        QVERIFY(save(1, QStringLiteral("下单")));
        const standin::Request sent = saves().first();
        QCOMPARE(sent.method, stored ? QStringLiteral("PUT") : QStringLiteral("POST"));
        const Json body = Json::parse(sent.body.toStdString());
        QCOMPARE(body.size(), 33u);
        QVERIFY(matchesSaveGolden(stored ? QStringLiteral("put.json") : QStringLiteral("post.json"),
                                  QString::fromStdString(body.dump(1)) + u'\n'));
    }

    // The loop against the stand-in: every answer code, what each attempt sent, the result.
    void answers_data()
    {
        QTest::addColumn<QString>("scriptedText"); // [[code, msg, data], ...] before the stand-in's own answer
        QTest::addColumn<SaveInputs>("inputs");
        QTest::addColumn<QList<bool>>("confirmAnswers");
        QTest::addColumn<SaveChoices>("choiceAnswers");
        QTest::addColumn<bool>("withLevel");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QList<qint64>>("forceSent");
        QTest::addColumn<QList<double>>("costSent"); // the first SKU's cost price of each attempt
        QTest::addColumn<QStringList>("tips");
        using Inputs = SaveInputs;
        using Choices = SaveChoices;
        const auto text = [](const Json &j) { return QString::fromStdString(j.dump()); };
        const Json sku = {{"goods_id", 601}, {"spec_id", 50}, {"color_id", 0}, {"size_id", 0}};
        QTest::newRow("-3") << text(Json::array({Json::array({-3, "本单已被锁定", nullptr})})) << Inputs{} << QList<bool>{}
                            << Choices{} << false << false << QList<qint64>{0} << QList<double>{0}
                            << QStringList{QStringLiteral("本单已被锁定")};
        QTest::newRow("-10 with 12 on rate 6") << text(Json::array({Json::array({-10, "请输入成本价", sku})}))
                                               << Inputs{QStringLiteral("12")} << QList<bool>{} << Choices{} << false
                                               << true << QList<qint64>{0, 0} << QList<double>{0, 2} << QStringList{};
        QTest::newRow("-10 for goods not in the bill")
            << text(Json::array({Json::array({-10, "请输入成本价", Json{{"goods_id", 999}, {"spec_id", 1}}})}))
            << Inputs{QStringLiteral("12")} << QList<bool>{} << Choices{} << false << true << QList<qint64>{0, 0}
            << QList<double>{0, 0} << QStringList{QStringLiteral("单据下单失败！\n请输入成本价")};
        QTest::newRow("-10 with 0, confirmed, no P level")
            << text(Json::array({Json::array({-10, "请输入成本价", sku})})) << Inputs{QStringLiteral("0")} << QList<bool>{true}
            << Choices{} << false << true << QList<qint64>{0, 0} << QList<double>{0, 0} << QStringList{};
        QTest::newRow("-10 with 0, confirmed, P level")
            << text(Json::array({Json::array({-10, "请输入成本价", sku})})) << Inputs{std::nullopt} << QList<bool>{true}
            << Choices{} << true << true << QList<qint64>{0, 0} << QList<double>{0, 0} << QStringList{};
        QTest::newRow("-10 with 0, declined") << text(Json::array({Json::array({-10, "请输入成本价", sku})}))
                                              << Inputs{QStringLiteral("0")} << QList<bool>{false} << Choices{} << false
                                              << false << QList<qint64>{0} << QList<double>{0} << QStringList{};
        QTest::newRow("-10 with 0 and no goods") << text(Json::array({Json::array({-10, "请输入成本价", nullptr})}))
                                                 << Inputs{QStringLiteral("0")} << QList<bool>{} << Choices{} << false
                                                 << false << QList<qint64>{0} << QList<double>{0} << QStringList{};
        QTest::newRow("-11 yes") << text(Json::array({Json::array({-11, "库存不足", nullptr})})) << Inputs{} << QList<bool>{true}
                                 << Choices{} << false << true << QList<qint64>{0, 1} << QList<double>{0, 0}
                                 << QStringList{};
        QTest::newRow("-11 no") << text(Json::array({Json::array({-11, "库存不足", nullptr})})) << Inputs{} << QList<bool>{false}
                                << Choices{} << false << false << QList<qint64>{0} << QList<double>{0} << QStringList{};
        QTest::newRow("-12 adjust") << text(Json::array({Json::array({-12, "成本价变化", Json{{"before_price", 1.5}, {"after_price", 2}}})}))
                                    << Inputs{} << QList<bool>{} << Choices{0} << false << true << QList<qint64>{0, 2}
                                    << QList<double>{0, 0} << QStringList{};
        QTest::newRow("-12 back") << text(Json::array({Json::array({-12, "成本价变化", Json{{"before_price", 1.5}, {"after_price", 2}}})}))
                                  << Inputs{} << QList<bool>{} << Choices{1} << false << false << QList<qint64>{0}
                                  << QList<double>{0} << QStringList{};
        QTest::newRow("-11 then -12 keep the decision")
            << text(Json::array({Json::array({-11, "库存不足", nullptr}), Json::array({-12, "成本价变化", Json{{"after_price", 2}}})}))
            << Inputs{} << QList<bool>{true} << Choices{0} << false << true << QList<qint64>{0, 1, 2}
            << QList<double>{0, 0, 0} << QStringList{};
        QTest::newRow("other") << text(Json::array({Json::array({-5, "系统繁忙", nullptr})})) << Inputs{} << QList<bool>{}
                               << Choices{} << false << false << QList<qint64>{0} << QList<double>{0}
                               << QStringList{QStringLiteral("单据下单失败！\n系统繁忙")};
    }
    void answers()
    {
        QFETCH(QString, scriptedText);
        const Json scripted = Json::parse(scriptedText.toStdString());
        QFETCH(SaveInputs, inputs);
        QFETCH(QList<bool>, confirmAnswers);
        QFETCH(SaveChoices, choiceAnswers);
        QFETCH(bool, withLevel);
        QFETCH(bool, saved);
        QFETCH(QList<qint64>, forceSent);
        QFETCH(QList<double>, costSent);
        QFETCH(QStringList, tips);
        salesBill(1); // a purchase: no question of its own before the save
        m_bill->cartGoodsList[0]->itemList[0]->unitRate = 6;
        m_bill->refreshTotal();
        Firm::priceLevelList.clear();
        if (withLevel) {
            PriceLevelData level;
            level.id = 3;
            level.type = QStringLiteral("P");
            Firm::priceLevelList << level;
            server().store().seed(QStringLiteral("goods_info"), {Json{{"id", 601}, {"name", "货品601"}, {"price", Json::array()}}});
        }
        for (const Json &answer : scripted)
            standin::scriptAnswer(server(), QStringLiteral("POST"), QStringLiteral("bill/info"), answer[0].get<int>(),
                                  QString::fromStdString(answer[1].get<std::string>()), answer[2]);
        m_dialogs->inputAnswers = inputs;
        m_dialogs->confirmAnswers = confirmAnswers;
        m_dialogs->choiceAnswers = choiceAnswers;
        m_bill->lostCache = Json::object();
        m_bill->saveBillLostCache();
        const QString key = BM::lostCacheKey();

        QCOMPARE(save(1, QStringLiteral("下单")), saved);
        const QList<Json> attempts = standin::billInfoAttempts(server());
        QList<qint64> force;
        QList<double> cost;
        for (const Json &a : attempts) {
            force << a["force_process"].get<qint64>();
            cost << a["cost_prices"][0]["bill_cost_price"].get<double>();
        }
        QCOMPARE(force, forceSent);
        QCOMPARE(cost, costSent);
        QCOMPARE(m_dialogs->tips, tips);
        if (!tips.isEmpty() && scripted[0][0] == -3)
            QCOMPARE(m_dialogs->tipsRequests.first().button, QStringLiteral("知道了"));
        // Every refusal was a toast first, dismissed before its dialog.
        QCOMPARE(m_dialogs->toasts.size(), int(scripted.size()));
        if (scripted[0][0] == -10) {
            const InputRequest &input = m_dialogs->inputRequests.first();
            QCOMPARE(input.title, QStringLiteral("请输入成本价"));
            QVERIFY(input.centredTitle && input.numeric);
            QCOMPARE(input.maxLength, 10);
            QCOMPARE(input.decimalPlaces, std::optional<int>(2));
            if (!confirmAnswers.isEmpty())
                QCOMPARE(m_dialogs->confirms.first(), QStringLiteral("确认以0成本价继续处理吗？"));
            const auto priced = server().requestsTo(QStringLiteral("base/goods/level/price"));
            QCOMPARE(priced.size(), withLevel ? 1 : 0);
            if (withLevel)
                QCOMPARE(Json::parse(priced.first().body.toStdString()).dump(),
                         std::string(R"({"goods_id":601,"spec_id":50,"level_id":3,"price":0})"));
        }
        if (scripted[0][0] == -11)
            QCOMPARE(m_dialogs->confirms.first(), QStringLiteral("库存不足，确认继续处理吗?"));
        if (!choiceAnswers.isEmpty()) {
            const ChoiceRequest &choice = m_dialogs->choices.first();
            QCOMPARE(choice.title, QStringLiteral("提示"));
            QCOMPARE(choice.buttons, (QStringList{QStringLiteral("按照成本价 2 进行调整并处理"), QStringLiteral("返回修改")}));
            if (scripted.size() == 1)
                QCOMPARE(choice.content,
                         QStringLiteral("成本价变化，原成本价 ┋1.5┋，新成本价 ┋2┋，请确认价格后进行处理。"));
        }
        // Saved: the record is gone; refused: the bill and its record stay as they were.
        const Json record = SpUtil::getObject(key).value_or(Json::object());
        if (saved) {
            QVERIFY(record.empty());
            QVERIFY(m_bill->isSaved);
            QCOMPARE(m_bill->id, 0);
        } else {
            QVERIFY(!record.empty());
            QVERIFY(!m_bill->isSaved);
            QCOMPARE(m_bill->cartGoodsList.size(), 1);
            QCOMPARE(m_bill->status, 0);
        }
    }

    // Success: the effect record, the bill's new state, the attachments stored after the bill.
    void savedNewAndStored_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("new") << false;
        QTest::newRow("stored") << true;
    }
    void savedNewAndStored()
    {
        QFETCH(bool, stored);
        salesBill();
        m_bill->settle = 2;
        m_bill->custAddress.id = 42;
        m_bill->makerName = QStringLiteral("小王");
        ImgData removed;
        removed.source = ImgSource::net;
        removed.fileKey = QStringLiteral("attach/1001/gone.jpg");
        ImgData fresh;
        fresh.source = ImgSource::bytes;
        fresh.bytes = QByteArray("jpeg");
        fresh.fileKey = QStringLiteral("new.jpg");
        m_bill->attachList = {removed, fresh};
        if (stored)
            storedBill(5003, 4);
        m_dialogs->confirmAnswers << true; // the stored bill's final question
        m_bill->saveBillLostCache();
        QVERIFY(save(2, QStringLiteral("发货")));
        const EffectBillData &e = m_bill->effectBill;
        QCOMPARE(e.id, std::optional<qint64>(stored ? 5003 : 9001));
        QCOMPARE(e.code, stored ? QStringLiteral("JH-5003") : QStringLiteral("XS-9001"));
        QCOMPARE(e.typeId, BillType::Sale);
        QCOMPARE(e.tips, QStringLiteral("发货 成功!"));
        QCOMPARE(e.status, 2);
        QCOMPARE(e.summary, QStringLiteral("王五 货品601等"));
        QCOMPARE(e.makerName, QStringLiteral("小王"));
        QCOMPARE(e.finalTotal, 20.0);
        QCOMPARE(m_bill->id, 0);
        QVERIFY(m_bill->isSaved);
        QCOMPARE(m_bill->status, 2);
        // Shipped without having been posted: both times and names.
        QCOMPARE(m_bill->sendName, QStringLiteral("管理员"));
        QCOMPARE(m_bill->accountName, QStringLiteral("管理员"));
        QVERIFY(!m_bill->accountTime.isEmpty() && !m_bill->sendTime.isEmpty());
        QVERIFY(SpUtil::getObject(BM::lostCacheKey()).value_or(Json{{"x", 1}}).empty());
        // The new attachment was sent under its key and stored after the bill; the removed one deleted.
        const Json body = Json::parse(saves().first().body.toStdString());
        QCOMPARE(body["attach_info"].dump(), std::string(R"(["attach/1001/new.jpg"])"));
        QTRY_COMPARE(server().requestsTo(QStringLiteral("other/cos/delete")).size(), 1);
        QCOMPARE(server().requestsTo(QStringLiteral("other/cos/sign_list")).size(), 1);
    }

    // A failed upload does not undo a saved bill; a transport failure is a refusal like any.
    void failures()
    {
        salesBill();
        ImgData fresh;
        fresh.source = ImgSource::bytes;
        fresh.bytes = QByteArray("jpeg");
        fresh.fileKey = QStringLiteral("new.jpg");
        m_bill->attachList = {fresh};
        standin::Fault refuseSign;
        refuseSign.kind = standin::Fault::Kind::NegativeCode;
        refuseSign.path = QStringLiteral("other/cos/sign_list");
        server().addFault(refuseSign);
        QVERIFY(save(0));
        QCOMPARE(m_bill->effectBill.id, std::optional<qint64>(9001));
        // Saved, and the after-save panel says the pictures did not go.
        QCOMPARE(m_bill->effectBill.warns, QStringLiteral("图片上传失败！"));
        // The same when the object store refuses the picture itself.
        m_bill.reset(BM::newBill());
        salesBill();
        m_bill->attachList = {fresh};
        standin::objectStore(server()).failKey(QString(), 500);
        const bool savedWithoutPictures = save(0);
        standin::objectStore(server()).clearFailures();
        QVERIFY(savedWithoutPictures);
        QVERIFY(!standin::objectStore(server()).puts().isEmpty());
        QCOMPARE(standin::objectStore(server()).puts().last().status, 500);
        QCOMPARE(m_bill->effectBill.warns, QStringLiteral("图片上传失败！"));

        m_bill.reset(BM::newBill());
        salesBill();
        m_bill->saveBillLostCache();
        standin::Fault broken;
        broken.kind = standin::Fault::Kind::Status;
        broken.status = 500;
        broken.body = "not json";
        broken.path = QStringLiteral("bill/info");
        server().addFault(broken);
        server().clearRequests();
        QVERIFY(!save(0));
        QCOMPARE(saves().size(), 1);
        // An answer that cannot be read says nothing of what the service did: not a failure.
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("未收到服务器应答，单据可能已保存!\n再次保存时将先查找此单据。")});
        QVERIFY(!SpUtil::getObject(BM::lostCacheKey()).value_or(Json::object()).empty());
        // Saved again: the service holds no such bill, the user is told and agrees.
        m_dialogs->confirmAnswers << true;
        QVERIFY(save(0));
        QVERIFY(m_dialogs->confirms.contains(QStringLiteral("此前提交的单据未保存，确认重新保存吗？")));
        QCOMPARE(saves().size(), 2);
    }

    // A save whose answer never came is no failure and is not sent again blind: the bill is
    // looked for in the bill list first, and a stored one is taken as saved.
    void answerNeverCame_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("storedAtOnce");
        QTest::newRow("stored, line cut") << int(standin::Fault::Kind::Cut) << true;
        QTest::newRow("502") << int(standin::Fault::Kind::BadGateway) << false;
        QTest::newRow("504") << int(standin::Fault::Kind::GatewayTimeout) << false;
    }
    void answerNeverCame()
    {
        QFETCH(int, kind);
        QFETCH(bool, storedAtOnce);
        salesBill();
        m_bill->saveBillLostCache();
        standin::Fault fault;
        fault.kind = standin::Fault::Kind(kind);
        fault.path = QStringLiteral("bill/info");
        fault.method = QStringLiteral("POST");
        server().addFault(fault);
        const bool first = save(0);
        QCOMPARE(first, storedAtOnce);
        QCOMPARE(saves().size(), 1);
        for (const QString &tips : std::as_const(m_dialogs->tips))
            QVERIFY2(!tips.contains(QStringLiteral("失败")), qPrintable(tips));
        if (!storedAtOnce) {
            QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("未收到服务器应答，单据可能已保存!\n再次保存时将先查找此单据。")});
            QCOMPARE(server().store().collection(QStringLiteral("bill_info")).rows.size(), 0);
            // Not found on the service: said so, sent when the user agrees.
            m_dialogs->confirmAnswers << true;
            QVERIFY(save(0));
            QVERIFY(m_dialogs->confirms.contains(QStringLiteral("此前提交的单据未保存，确认重新保存吗？")));
            QCOMPARE(saves().size(), 2);
        } else {
            QCOMPARE(m_bill->effectBill.tips, QStringLiteral("单据此前已保存，未重复提交!"));
        }
        const QList<Json> stored = server().store().collection(QStringLiteral("bill_info")).rows;
        QCOMPARE(stored.size(), 1);
        QCOMPARE(m_bill->effectBill.code, QString::fromStdString(stored.first().value("code", std::string())));
        QCOMPARE(m_bill->effectBill.id, std::optional<qint64>(stored.first().value("id", qint64(0))));
        QVERIFY(m_bill->isSaved);
        QVERIFY(SpUtil::getObject(BM::lostCacheKey()).value_or(Json::object()).empty());
    }

    // While the service cannot be asked whether it holds the bill, the bill is not sent.
    void unansweredAndNoLookupSendsNothing()
    {
        salesBill();
        standin::Fault gateway;
        gateway.kind = standin::Fault::Kind::BadGateway;
        gateway.path = QStringLiteral("bill/*");
        gateway.times = -1;
        server().addFault(gateway);
        QVERIFY(!save(0));
        QVERIFY(!save(0));
        QCOMPARE(saves().size(), 1);
        QCOMPARE(m_dialogs->tips.last(), QStringLiteral("无法确认此前提交的单据是否已保存，请稍后重试!"));
        server().clearFaults();
        m_dialogs->confirmAnswers << true;
        QVERIFY(save(0));
        QCOMPARE(saves().size(), 2);
        QCOMPARE(server().store().collection(QStringLiteral("bill_info")).rows.size(), 1);
    }

    // Another bill of the partner with the same total, or one made before this bill, is not
    // taken for it: only the same lines since the send.
    void lookupTakesOnlyThisBill()
    {
        salesBill();
        standin::Fault gateway;
        gateway.kind = standin::Fault::Kind::BadGateway;
        gateway.path = QStringLiteral("bill/info");
        server().addFault(gateway);
        QVERIFY(!save(0));
        const Json sent = saves().first().json();
        Json older = sent;
        older["create_time"] = "2024-06-01 09:00"; // before this bill was begun
        Json otherLines = sent;
        otherLines["summary"] = "别的货品";
        Json otherPartner = sent;
        otherPartner["tp_id"] = 8;
        qint64 id = 9500;
        for (Json bill : {older, otherLines, otherPartner}) {
            bill["id"] = ++id;
            bill["code"] = QStringLiteral("XS-%1").arg(id).toStdString();
            server().store().collection(QStringLiteral("bill_info")).rows.append(bill);
        }
        m_dialogs->confirmAnswers << true;
        QVERIFY(save(0));
        QVERIFY(m_dialogs->confirms.contains(QStringLiteral("此前提交的单据未保存，确认重新保存吗？")));
        QCOMPARE(saves().size(), 2);
    }

    // The unsaved-bill record keeps the unanswered send: the bill taken up from it after a
    // restart is looked for too, and the record goes once the stored bill is found.
    void restoredBillIsLookedFor()
    {
        salesBill();
        standin::Fault held;
        held.kind = standin::Fault::Kind::Hold;
        held.delayMs = 100; // the line is cut while the service holds the bill
        held.path = QStringLiteral("bill/info");
        held.method = QStringLiteral("POST");
        server().addFault(held);
        QVERIFY(!save(0));
        QCOMPARE(server().heldRequests(), 1);
        m_bill->saveBillLostCache();
        const Json record = SpUtil::getObject(BM::lostCacheKey()).value_or(Json::object());
        QVERIFY(record.contains("unanswered_save"));
        server().releaseStalled();
        QCOMPARE(server().store().collection(QStringLiteral("bill_info")).rows.size(), 1);

        // The program again: a new sale takes the record up.
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
        m_bill->readBillLostCache();
        QVERIFY(m_bill->lostBillOffer());
        QVERIFY(m_bill->restoreBillLostCache());
        QVERIFY(save(0));
        QCOMPARE(saves().size(), 1);
        QCOMPARE(m_bill->effectBill.tips, QStringLiteral("单据此前已保存，未重复提交!"));
        QCOMPARE(server().store().collection(QStringLiteral("bill_info")).rows.size(), 1);
        QVERIFY(SpUtil::getObject(BM::lostCacheKey()).value_or(Json::object()).empty());
    }

    // A double press sends one POST; the second call is refused at once.
    void twoSavesAtOnce()
    {
        salesBill();
        auto first = m_bill->saveBill(0);
        QVERIFY(m_bill->isSaving());
        QVERIFY(!testenv::wait(m_bill->saveBill(0)));
        QVERIFY(!testenv::wait(m_bill->saveNewGoods()));
        QVERIFY(testenv::wait(std::move(first)));
        QVERIFY(!m_bill->isSaving());
        QCOMPARE(saves().size(), 1);
    }

    // The stand-in refuses posting without the account's right, whatever the client checked.
    void serviceChecksTheRight()
    {
        signedAccount().firm["place_bill"] = false;
        salesBill(1);
        QVERIFY(!save(1));
        QCOMPARE(m_dialogs->tips, QStringList{QStringLiteral("单据下单失败！\n没有下单权限")});
        QVERIFY(save(0));
    }

    // The road the forms take: a new sales bill, goods and SKU found, quantity and price,
    // saved, stored, and loaded back as the same bill.
    void newSalesBillRoundTrip()
    {
        server().store().seed(QStringLiteral("bill_goods"),
                              {Json{{"id", 701}, {"name", "茶杯"}, {"code", "T701"}, {"unit_id", 5}, {"unit_name", "个"},
                                    {"unit_type", 0}, {"spec_count", 1}, {"default_spec_id", 71}, {"default_spec_name", "个"},
                                    {"spec", Json::array({Json{{"id", 71}, {"name", "个"}, {"price", 8.0}, {"unit_rate", 1.0}}})}}});
        BM &b = *m_bill;
        b.typeId = BillType::Sale;
        TpData partner;
        partner.id = 7;
        partner.name = QStringLiteral("王五");
        b.tp = partner;
        WhseData whse;
        whse.id = 1;
        whse.name = QStringLiteral("总仓");
        b.setWarehouse(whse);
        b.date = QDateTime(QDate(2024, 6, 2), QTime(0, 0));
        b.settle = 2;
        const GoodsLineResult made = testenv::wait(b.findAddGoods(false, 0, 701));
        QVERIFY2(made, qPrintable(made.error));
        GoodsSku *sku = made.line->findAddSku({{SkuKey::spec, 71}}, {{SkuKey::spec, QStringLiteral("个")}});
        QVERIFY(sku);
        sku->setQty(3);
        sku->cartPrice = 8.5;
        sku->price = 8.5;
        b.refreshTotal();
        QCOMPARE(b.finalTotal, 25.5);
        m_dialogs->confirmAnswers << true; // no address
        QVERIFY(save(2, QStringLiteral("发货")));
        const std::optional<qint64> savedId = b.effectBill.id;
        QVERIFY(savedId);

        std::unique_ptr<BM> loaded(BM::newBill());
        QVERIFY(testenv::wait(loaded->loadBillInfo(*savedId, BillType::Sale)));
        QCOMPARE(loaded->id, *savedId);
        QCOMPARE(loaded->code, b.effectBill.code);
        QCOMPARE(loaded->status, 2);
        QCOMPARE(loaded->tp.id, std::optional<qint64>(7));
        QCOMPARE(loaded->date.date(), QDate(2024, 6, 2));
        QCOMPARE(loaded->cartGoodsList.size(), 1);
        const CartGoods &line = *loaded->cartGoodsList.first();
        QCOMPARE(line.id, 701);
        QCOMPARE(line.name, QStringLiteral("茶杯"));
        QCOMPARE(line.itemList.size(), 1);
        QCOMPARE(line.itemList[0]->specId(), 71);
        QCOMPARE(line.itemList[0]->qty(), 3.0);
        QCOMPARE(line.itemList[0]->cartPrice, 8.5);
        QCOMPARE(loaded->finalTotal, 25.5);
    }
};

QTEST_GUILESS_MAIN(TstBillSave)

#include "tst_bill_save.moc"

} // namespace tst_bill_save
