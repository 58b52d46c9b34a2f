// labels: integration
// The goods bill on the bill page, headless: which sections show, the customer candidates
// against the stand-in (pins, paging, new partners), the card texts and the detail grid with
// its editors, and the payment and write-off rules.
#include "model/bill/bill_info_body.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "standin_partner_routes.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/time_utils.h"

#include <QtTest>

namespace tst_bill_info_body {

using Json = nlohmann::ordered_json;
using BillInfoBody::Section;

struct SectionCase {
    BillInfoBody::BodyInputs in;
    QList<Section> expected;
};

} // namespace tst_bill_info_body
Q_DECLARE_METATYPE(tst_bill_info_body::SectionCase)
namespace tst_bill_info_body {

// How a bill's screen ends while its work waits.
enum BillEnd { Stays, Ended, Freed };

class TstBillInfoBody : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &rows(const QString &name) { return server().store().collection(name).rows; }

    static SkuIdMap ids(qint64 spec, qint64 colour = 0, qint64 size = 0) {
        return {{SkuKey::spec, spec}, {SkuKey::size, size}, {SkuKey::colour, colour}};
    }
    CartGoods *line(int specs = 1) {
        auto *l = new CartGoods(m_bill.get());
        auto record = std::make_shared<BillGoodsData>();
        for (int i = 0; i < specs; ++i) {
            BillGoodsDataSpec s;
            s.id = 10 + i;
            s.name = QStringLiteral("规格%1").arg(i);
            record->spec << s;
        }
        l->goodsRecord = record;
        l->id = 601;
        l->name = QStringLiteral("茶杯");
        l->unitName = QStringLiteral("个");
        l->whseName = QStringLiteral("甲仓");
        l->whseExName = QStringLiteral("乙仓");
        m_bill->cartGoodsList.append(l);
        return l;
    }
    static GoodsSku *put(CartGoods *l, SkuIdMap map, double qty, qint64 state = 0, QString specName = {}) {
        const qint64 before = l->cartState();
        l->setCartState(state);
        GoodsSku *sku = l->findAddSku(map, {{SkuKey::spec, specName}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}});
        sku->setCartState(state);
        sku->setQty(qty);
        l->setCartState(before);
        return sku;
    }
    static Json partner(qint64 id, const QString &name, const QString &tel = {}) {
        return Json{{"id", id}, {"name", name.toStdString()}, {"tel", tel.toStdString()}, {"type", 1}, {"debt", 0}};
    }
    static TpAcntBillData open(double total, double cash, const QString &date = {}) {
        TpAcntBillData b;
        b.id = qint64(total);
        b.typeId = BillType::Sale;
        b.finalTotal = total;
        b.cashMoney = cash;
        if (!date.isEmpty())
            b.date = date;
        return b;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installPartnerRoutes(server());
    }
    void cleanupTestCase() {
        m_bill.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.viewCostPrice = true;
        record.modifySalePrice = true;
        record.receiptBill = true;
        Firm::signIn(record);
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        server().clearRequests();
        server().clearFaults();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
        BillConfigData sale;
        sale.typeId = BillType::Sale;
        sale.shortName = QStringLiteral("销");
        Firm::billConfigList.insert(4, sale);
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
        Firm::billConfigList = {};
    }

    // A warehouse picked and the bill closed or freed while the stock answers late: the pick
    // ends without touching it; a bill that stays gets its totals again.
    void pickWarehouseWhileTheBillGoes_data() {
        QTest::addColumn<int>("end");
        QTest::newRow("stays") << int(Stays);
        QTest::newRow("ended") << int(Ended);
        QTest::newRow("freed") << int(Freed);
    }
    void pickWarehouseWhileTheBillGoes() {
        QFETCH(int, end);
        const QString path = QStringLiteral("bill/goods/stock/info");
        put(line(), ids(10), 2);
        m_bill->finalTotal = 99; // a figure only a refresh of the totals changes
        server().addHandler(QStringLiteral("POST"), path, [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        standin::Fault late;
        late.kind = standin::Fault::Kind::Stall;
        late.path = path;
        late.delayMs = 200;
        server().addFault(late);
        WhseData whse;
        whse.id = 7;
        whse.name = QStringLiteral("丙仓");
        QCoro::Task<void> picking = BillInfoBody::pickWarehouse(*m_bill, whse, false);
        QTRY_COMPARE(server().requestsTo(path).size(), qsizetype(1));
        if (end == Ended)
            m_bill->work().end();
        else if (end == Freed)
            m_bill.reset();
        QTRY_VERIFY_WITH_TIMEOUT(picking.isReady(), 3000);
        if (end == Freed)
            return; // ASan: nothing touched the freed bill
        QCOMPARE(m_bill->warehouse.id, whse.id);
        QCOMPARE(m_bill->finalTotal == 99.0, end == Ended);
    }

    // ---- sections ----

    void sections_data() {
        QTest::addColumn<SectionCase>("c");
        using S = Section;
        BillInfoBody::BodyInputs draft;
        draft.type = BillType::Sale;
        QTest::newRow("new, no lines") << SectionCase{draft, QList<S>{S::GoodsHead, S::FooterInfo, S::EndSpace}};
        auto saved = draft;
        saved.saved = true;
        QTest::newRow("saved here, no id") << SectionCase{saved, QList<S>{S::OkButtons}};
        auto lines = draft;
        lines.mainLines = 2;
        QTest::newRow("draft with lines") << SectionCase{lines, QList<S>{S::GoodsHead, S::GoodsCards, S::NormalMoney, S::CashList, S::NormalSend,
                                 S::NormalComment, S::FooterInfo, S::EndSpace}};
        auto hidden = lines;
        hidden.linesShown = false;
        hidden.showPay = false;
        hidden.showOther = false;
        QTest::newRow("lines hidden, no pay") << SectionCase{hidden, QList<S>{S::GoodsHead, S::NormalMoney, S::NormalSend, S::NormalComment, S::EndSpace}};
        auto posted = draft;
        posted.status = 1;
        posted.id = 9;
        QTest::newRow("posted, no lines, nothing paid") << SectionCase{posted, QList<S>{S::GoodsHead, S::NormalMoney, S::NormalSend, S::FooterInfo, S::EndSpace}};
        auto written = posted;
        written.otherWriteMoney = 50;
        QTest::newRow("posted, written off") << SectionCase{written, QList<S>{S::GoodsHead, S::NormalMoney, S::CashList, S::NormalSend, S::FooterInfo, S::EndSpace}};
        BillInfoBody::BodyInputs prod;
        prod.type = BillType::Production;
        prod.mainLines = 1;
        prod.expandLines = 1;
        prod.linesShown = false;
        QTest::newRow("production, main hidden") << SectionCase{prod, QList<S>{S::GoodsHead, S::ExpandHead, S::ExpandCards, S::ServiceCash, S::NormalSend,
                                S::NormalComment, S::FooterInfo, S::EndSpace}};
    }
    void sections() {
        QFETCH(SectionCase, c);
        QCOMPARE(BillInfoBody::billBodySliverList(c.in), c.expected);
    }

    void headFields() {
        using H = BillInfoBody::HeadField;
        QCOMPARE(BillInfoBody::headRows(BillType::Sale, true), (QList<QList<H>>{{H::Customer}}));
        QCOMPARE(BillInfoBody::headRows(BillType::Production, false), (QList<QList<H>>{{H::Warehouse, H::WarehouseEx}, {H::Owner, H::Date}}));
        QCOMPARE(BillInfoBody::headRows(BillType::Payment, false), (QList<QList<H>>{{H::Supplier}, {H::Shop, H::Owner, H::Date}}));
        QCOMPARE(BillInfoBody::dateLabel(BillType::SaleOrder), QStringLiteral("交货日期"));
        QCOMPARE(BillInfoBody::dateLabel(BillType::Sale), QStringLiteral("业务日期"));
        QCOMPARE(BillInfoBody::tpTypeList(BillType::PurchaseReturn), QStringLiteral("0"));
        QCOMPARE(BillInfoBody::tpTypeList(BillType::Receipt), QStringLiteral("1"));
    }

    // ---- customer candidates ----

    void pinnedFirstAndPaging() {
        rows(QStringLiteral("tp")).clear();
        rows(QStringLiteral("tp_top")).clear();
        for (int i = 1; i <= 25; ++i)
            rows(QStringLiteral("tp")) << partner(i, QStringLiteral("客户%1").arg(i, 2, 10, QLatin1Char('0')),
                                                 QStringLiteral("1380000%1").arg(i));
        rows(QStringLiteral("tp_top")) << Json{{"id", 3}} << Json{{"id", 7}};
        TpCandidateList list(m_bill.get());
        testenv::wait(list.loadTpList());
        // 2 pinned, then the first page less the 2 pinned ones: the page was full, so more come.
        QCOMPARE(list.candidates.size(), 20);
        QCOMPARE(list.candidates.at(0).id, std::optional<qint64>(3));
        QCOMPARE(list.candidates.at(1).id, std::optional<qint64>(7));
        QVERIFY(!list.allLoaded);
        testenv::wait(list.loadTpList(false));
        QCOMPARE(list.candidates.size(), 25);
        QVERIFY(list.allLoaded);
        QSet<qint64> seen;
        for (const TpData &c : list.candidates)
            seen.insert(c.id.value_or(0));
        QCOMPARE(seen.size(), 25);
        // The search keeps only the pinned partners it matches, by name or phone.
        list.searchText = QStringLiteral("13800007");
        testenv::wait(list.loadTpList());
        QCOMPARE(list.candidates.value(0).id, std::optional<qint64>(7));
    }

    void newPartnerAndKeepOld() {
        rows(QStringLiteral("tp")).clear();
        rows(QStringLiteral("tp_top")).clear();
        rows(QStringLiteral("tp")) << partner(500, QStringLiteral("老客户"));
        m_bill->tp.id = 500;
        m_bill->tp.name = QStringLiteral("老客户");
        TpCandidateList list(m_bill.get());
        testenv::wait(list.typed(QStringLiteral("新来的")));
        QCOMPARE(list.candidates.size(), 1);
        QVERIFY(!list.candidates.at(0).id);
        // A refused creation: the bill keeps its partner.
        standin::Fault refuse;
        refuse.kind = standin::Fault::Kind::NegativeCode;
        refuse.path = QStringLiteral("base/tp/list");
        refuse.message = QStringLiteral("名称重复");
        server().addFault(refuse);
        QVERIFY(!testenv::wait(list.pick(0)));
        QCOMPARE(m_bill->tp.id, std::optional<qint64>(500));
        // Accepted: POSTed with an empty phone, then taken.
        QVERIFY(testenv::wait(list.pick(0)));
        const auto posts = server().requestsTo(QStringLiteral("base/tp/list"));
        QCOMPARE(posts.last().method, QStringLiteral("POST"));
        QCOMPARE(posts.last().json().value("tel", std::string("?")), std::string());
        QVERIFY(m_bill->tp.id && *m_bill->tp.id != 500);
        QCOMPARE(m_bill->tp.name, std::optional<QString>(QStringLiteral("新来的")));
        // The current partner again: nothing changes.
        QVERIFY(!testenv::wait(TpCandidateList::changeTp(m_bill.get(), m_bill->tp)));
    }

    // ---- card and grid ----

    void cardTexts() {
        CartGoods *l = line();
        put(l, ids(10), 3);
        put(l, ids(10), 1, 1);
        put(l, ids(10), -2, 2);
        l->refreshTotal();
        l->discount = 0.9;
        l->round = 5;
        l->promoteSpecialId = 1;
        l->stockQty = 0;
        QCOMPARE(BillCardText::discountText(*l), QStringLiteral("折扣:0.9,特价,优惠:") + roundToTotal(5));
        QCOMPARE(BillCardText::qtyText(*l, BillType::Sale), QStringLiteral("销:┋3┋个"));
        QCOMPARE(BillCardText::giftText(*l), QStringLiteral("赠送:1个"));
        QCOMPARE(BillCardText::exchangeText(*l), QStringLiteral("换入:2个"));
        // Stock line: multi_stock off shows nothing on a posted bill, on a draft all of it.
        auto draft = BillCardText::stockLine(*l, BillType::Sale, true, false);
        QCOMPARE(draft.whse, QStringLiteral("甲仓"));
        QCOMPARE(draft.stock, QStringLiteral("余 ┋0┋ 个"));
        QVERIFY(draft.stockLow);
        QVERIFY(BillCardText::stockLine(*l, BillType::Sale, false, false).empty());
        BillConfigData transfer;
        transfer.typeId = BillType::Transfer;
        transfer.multiStock = true;
        Firm::billConfigList.insert(7, transfer);
        auto posted = BillCardText::stockLine(*l, BillType::Transfer, false, false);
        QCOMPARE(posted.whse, QStringLiteral("甲仓"));
        QVERIFY(posted.stock.isEmpty());
        QCOMPARE(posted.arrow, QStringLiteral(" → 乙仓"));
        QCOMPARE(BillCardText::stockLine(*l, BillType::Transfer, true, true).whse, QStringLiteral("乙仓"));
        // Cost rights: a purchase bill without "view_cost_price" hides price and amount.
        Firm::data.viewCostPrice = false;
        QCOMPARE(BillCardText::rightText(*l, BillType::Purchase), QStringLiteral("***"));
        QVERIFY(BillCardText::priceText(*l, BillType::Purchase).contains(QStringLiteral("***")));
        QVERIFY(!BillCardText::rightText(*l, BillType::Sale).contains(QStringLiteral("***")));
        // Stocktake with no difference.
        l->diffQty = 0;
        QCOMPARE(BillCardText::rightText(*l, BillType::Stocktake), QStringLiteral("盘盈 ┋0┋"));
        // Sales without the right to change prices: refused with the toast.
        Firm::data.modifySalePrice = false;
        QCOMPARE(BillCardText::priceEntry(*l, BillType::Sale, false), BillCardText::Entry::Refused);
        QCOMPARE(BillCardText::priceEntry(*l, BillType::StockIn, false), BillCardText::Entry::Ignored);
    }

    void gridShownAndColumns() {
        CartGoods *plain = line();
        put(plain, ids(10), 1);
        QVERIFY(!BillCardText::showGrid(*plain));
        CartGoods *multi = line(2);
        multi->batchState = true;
        put(multi, ids(10), 1);
        QVERIFY(BillCardText::showGrid(*multi));
        auto titles = [](const QList<BillDetailGrid::ColumnDef> &cols) {
            QStringList out;
            for (const auto &c : cols)
                out << c.title + QLatin1Char('/') + c.sortKey;
            return out;
        };
        QCOMPARE(titles(BillDetailGrid::columns(*multi, BillType::Sale)).mid(1),
                 (QStringList{QStringLiteral("批号/"), QStringLiteral("数量/qty"), QStringLiteral("单价/price"),
                              QStringLiteral("金额/total")}));
        QCOMPARE(titles(BillDetailGrid::columns(*multi, BillType::Stocktake)).mid(2, 2),
                 (QStringList{QStringLiteral("实盘/"), QStringLiteral("盈亏/diffQty")}));
        multi->snState = true;
        QVERIFY(titles(BillDetailGrid::columns(*multi, BillType::Sale)).contains(QStringLiteral("序列号/")));
        QVERIFY(!titles(BillDetailGrid::columns(*multi, BillType::CostAdjust)).contains(QStringLiteral("序列号/")));
    }

    void specRuns() {
        CartGoods *l = line(2);
        put(l, ids(10, 1), 1, 0, QStringLiteral("A"));
        put(l, ids(10, 2), 1, 0, QStringLiteral("A"));
        put(l, ids(11, 1), 1, 0, QStringLiteral("B"));
        const auto grid = BillDetailGrid::rows(*l, BillType::Sale);
        QCOMPARE(grid.size(), 3);
        QCOMPARE(grid.at(0).specText, QStringLiteral("A"));
        QVERIFY(grid.at(1).specText.isEmpty());
        QCOMPARE(grid.at(2).specText, QStringLiteral("B"));
        QCOMPARE((QList<bool>{grid.at(0).specBottom, grid.at(1).specBottom, grid.at(2).specBottom}),
                 (QList<bool>{false, true, true}));
    }

    void gridEditors() {
        CartGoods *l = line();
        GoodsSku *back = put(l, ids(10), -1, 2);
        BillDetailGrid::inputQty(*l, back, nullptr, false, 5);
        QCOMPARE(back->qty(), -5.0);
        BillDetailGrid::inputQty(*l, back, nullptr, true, 2);
        QCOMPARE(back->dualQty(), -2.0);
        // 0 removes the only SKU and with it the line...
        BillDetailGrid::inputQty(*l, back, nullptr, false, 0);
        QVERIFY(!m_bill->hasLine(l));
        // ...except on a stocktake.
        m_bill->typeId = BillType::Stocktake;
        CartGoods *count = line();
        GoodsSku *sku = put(count, ids(10), 4);
        BillDetailGrid::inputQty(*count, sku, nullptr, false, 0);
        QVERIFY(m_bill->hasLine(count));
        QCOMPARE(sku->qty(), 0.0);
        m_bill->typeId = BillType::Sale;
        // Batch numbers: on a row without batches a batch is added; a blank one removes it.
        CartGoods *lot = line();
        lot->batchState = true;
        GoodsSku *lotSku = put(lot, ids(10), 3);
        QCOMPARE(BillDetailGrid::inputBatchCode(*lotSku, nullptr, QStringLiteral("B1")), BillDetailGrid::Outcome::Rebuild);
        QCOMPARE(lotSku->batchs.size(), 1);
        QCOMPARE(lotSku->batchs.at(0)->code, QStringLiteral("B1"));
        QCOMPARE(lotSku->batchs.at(0)->qty(), 3.0);
        GoodsSku *two = put(lot, ids(11), 2);
        BillDetailGrid::inputBatchCode(*two, nullptr, QStringLiteral("B2"));
        BillDetailGrid::inputBatchCode(*two, nullptr, QStringLiteral("B3"));
        QCOMPARE(two->batchs.size(), 2);
        QCOMPARE(BillDetailGrid::inputBatchCode(*two, two->batchs.at(0).get(), QStringLiteral("  ")),
                 BillDetailGrid::Outcome::Notify);
        QCOMPARE(two->batchs.size(), 1);
    }

    void prodDate_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("stored");
        QTest::newRow("day sign appended") << QStringLiteral("yyyy年MM月dd日") << QStringLiteral("2024年03月05")
                                           << true << QStringLiteral("2024年03月05日");
        QTest::newRow("plain format") << QStringLiteral("yyyy-MM-dd") << QStringLiteral("2024-03-05") << true
                                      << QStringLiteral("2024-03-05");
        QTest::newRow("unreadable") << QStringLiteral("yyyy-MM-dd") << QStringLiteral("2024-13-45") << false << QString();
    }
    void prodDate() {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(QString, stored);
        firmFormat().dateFormat = format;
        TimeUtils::deriveDateFormats();
        CartGoods *l = line();
        l->expState = true;
        GoodsSku *sku = put(l, ids(10), 2);
        QString tips;
        const auto outcome = BillDetailGrid::inputProdDate(*sku, nullptr, typed, &tips);
        if (ok) {
            QCOMPARE(outcome, BillDetailGrid::Outcome::Rebuild);
            QCOMPARE(sku->batchs.size(), 1);
            QVERIFY(sku->batchs.at(0)->code.isEmpty());
            QCOMPARE(sku->batchs.at(0)->prodDate(), stored);
        } else {
            QCOMPARE(outcome, BillDetailGrid::Outcome::Tips);
            QVERIFY(tips.startsWith(QStringLiteral("输入生产日期格式不合法！")));
            QVERIFY(sku->batchs.isEmpty());
        }
        firmFormat().dateFormat.clear();
        TimeUtils::deriveDateFormats();
    }

    // ---- payment and write-off ----

    void writeOffAmount_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<double>("write");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("the whole balance") << QStringLiteral("200") << true << 200.0 << true;
        QTest::newRow("above the balance") << QStringLiteral("200.01") << false << 80.0 << false;
        QTest::newRow("part of it") << QStringLiteral("150") << true << 150.0 << false;
    }
    void writeOffAmount() {
        QFETCH(QString, typed);
        QFETCH(bool, taken);
        QFETCH(double, write);
        QFETCH(bool, ticked);
        TpAcntBillData b = open(300, 100);
        b.writeMoney = 80;
        QCOMPARE(BillCashRules::inputWriteMoney(b, typed), taken);
        QCOMPARE(b.writeMoney, write);
        QCOMPARE(b.select, ticked);
        if (!taken)
            QVERIFY(m_dialogs->toasts.contains(QStringLiteral("核销金额不能大于未核销余额！")));
        BillCashRules::toggleWriteTick(b);
        QCOMPARE(b.select, !ticked);
        QCOMPARE(b.writeMoney, ticked ? 0.0 : 200.0);
    }

    void allButtonAndPeriod() {
        m_bill->typeId = BillType::Receipt;
        for (int i = 0; i < 5; ++i)
            m_bill->writeOffBills << open(100 + i, 0, QStringLiteral("2024-03-0%1").arg(5 + i % 2 * 4));
        QVERIFY(!BillCashRules::showAllButton(*m_bill));
        m_bill->writeOffBills << open(200, 50, QStringLiteral("2024-03-09"));
        QVERIFY(BillCashRules::showAllButton(*m_bill));
        m_bill->status = 1;
        QVERIFY(!BillCashRules::showAllButton(*m_bill));
        m_bill->status = 0;
        BillCashRules::WriteOffState state;
        BillCashRules::toggleAll(*m_bill, state);
        QCOMPARE(state.writeCount, 6);
        QCOMPARE(state.writeSum, 100 + 101 + 102 + 103 + 104 + 150.0);
        QCOMPARE(state.start, QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        QCOMPARE(state.end, QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59)));
    }

    void serialNumbersAndRowDelete() {
        // The stock check is off only where the SKU comes into stock.
        CartGoods *l = line();
        GoodsSku *sold = put(l, ids(10), 1);
        GoodsSku *back = put(l, ids(11), -1, 2);
        QVERIFY(BillDetailGrid::snCheckStock(*sold, BillType::Sale, false));
        QVERIFY(!BillDetailGrid::snCheckStock(*back, BillType::Sale, false));
        QVERIFY(!BillDetailGrid::snCheckStock(*sold, BillType::Purchase, false));
        QVERIFY(!BillDetailGrid::snCheckStock(*sold, BillType::Production, true));
        QVERIFY(BillDetailGrid::snCheckStock(*sold, BillType::Production, false));
        // However the page closed, the quantity is the count (negative on an exchange-in).
        back->snList = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")};
        BillDetailGrid::finishSnEntry(*back);
        QCOMPARE(back->qty(), -3.0);
        sold->snList.clear();
        BillDetailGrid::finishSnEntry(*sold);
        QCOMPARE(sold->qty(), 0.0);
        // The delete question names the row.
        sold->nameMap[SkuKey::spec] = QStringLiteral("小");
        sold->nameMap[SkuKey::colour] = QStringLiteral("红");
        QCOMPARE(BillDetailGrid::deleteRowText({sold, nullptr}), QStringLiteral("确认删除【小/红/】"));
        GoodsBatch *batch = sold->findAddBatch(QStringLiteral("B7"), {.prodDate = QStringLiteral("2024-03-05"), .qty = 1});
        QCOMPARE(BillDetailGrid::deleteRowText({sold, batch}),
                 QStringLiteral("确认删除【小/B7/") + batch->prodDate() + QStringLiteral("】"));
    }

    void periodAndWrittenBy() {
        BillCashRules::WriteOffState state;
        BillCashRules::choosePeriod(state, QDateTime(QDate(2024, 3, 5), QTime(15, 20)), std::nullopt);
        QCOMPARE(state.chosenStart, std::optional<QDateTime>(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
        QVERIFY(!state.chosenEnd);
        BillCashRules::choosePeriod(state, std::nullopt, QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
        QCOMPARE(state.chosenStart, std::optional<QDateTime>(QDateTime(QDate(2024, 3, 5), QTime(0, 0))));
        QCOMPARE(state.chosenEnd, std::optional<QDateTime>(QDateTime(QDate(2024, 3, 9), QTime(23, 59, 59))));
        QCOMPARE(BillCashRules::writtenByType(BillType::SaleReturn), std::optional(BillType::Receipt));
        QCOMPARE(BillCashRules::writtenByType(BillType::PurchaseOrder), std::optional(BillType::Payment));
        QCOMPARE(BillCashRules::writtenByType(BillType::Transfer), std::optional<BillType>());
    }

    void newPartnerNameOrPhone_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tel");
        QTest::newRow("chinese") << QStringLiteral("五金店") << QStringLiteral("五金店") << QString();
        QTest::newRow("digits") << QStringLiteral("13800") << QString() << QStringLiteral("13800");
        QTest::newRow("mixed") << QStringLiteral("A店") << QStringLiteral("A店") << QString();
    }
    void newPartnerNameOrPhone() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, tel);
        const auto [n, t] = BillInfoBody::newPartnerNameOrPhone(text);
        QCOMPARE(n, name);
        QCOMPARE(t, tel);
    }
    void tradeButton_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("button");
        using B = BillInfoBody::TradeButton;
        QTest::newRow("draft sale") << qint64(4) << qint64(0) << false << int(B::Rebuy);
        QTest::newRow("just saved") << qint64(4) << qint64(0) << true << int(B::None);
        QTest::newRow("posted sale") << qint64(4) << qint64(1) << false << int(B::CashOrPay);
        QTest::newRow("posted purchase") << qint64(1) << qint64(1) << false << int(B::CashOrPay);
        QTest::newRow("posted order") << qint64(6) << qint64(1) << false << int(B::None);
        QTest::newRow("posted receipt") << qint64(14) << qint64(1) << false << int(B::None);
    }
    void tradeButton() {
        QFETCH(qint64, type);
        QFETCH(qint64, status);
        QFETCH(bool, saved);
        QFETCH(int, button);
        m_bill->typeId = BillType{type};
        m_bill->status = status;
        m_bill->isSaved = saved;
        QCOMPARE(int(BillInfoBody::tradeButton(*m_bill)), button);
    }

    void postedKeepsStoredWriteOffs() {
        m_bill->typeId = BillType::Receipt;
        m_bill->tp.id = 7;
        auto item = std::make_shared<SubjectItem>();
        item->code = QStringLiteral("1001");
        item->money = 100;
        m_bill->cash.itemList << item;
        m_bill->cash.refreshMoney();
        TpAcntBillData a = open(300, 0);
        a.writeMoney = 20; // stored; allocation would give 100
        m_bill->writeOffBills << a;
        m_bill->status = 1;
        BillCashRules::WriteOffState state;
        BillCashRules::onWriteOffLoaded(*m_bill, state);
        QCOMPARE(m_bill->writeOffBills.at(0).writeMoney, 20.0);
        QCOMPARE(state.writeSum, 20.0);
        m_bill->status = 0;
        BillCashRules::onWriteOffLoaded(*m_bill, state);
        QCOMPARE(m_bill->writeOffBills.at(0).writeMoney, 100.0);
    }

    void cashLinesAndDebt() {
        m_bill->typeId = BillType::Purchase;
        auto a = std::make_shared<SubjectItem>();
        a->code = QStringLiteral("1001");
        auto b = std::make_shared<SubjectItem>();
        b->code = QStringLiteral("1002");
        m_bill->cash.itemList << a << b;
        QCOMPARE(BillCashRules::shownLines(*m_bill), (QList<int>{0, 1}));
        BillCashRules::setMoney(*m_bill, 1, QStringLiteral("30"));
        QVERIFY(b->isSelect);
        QCOMPARE(m_bill->cash.sumMoney, 30.0);
        m_bill->status = 1;
        QCOMPARE(BillCashRules::shownLines(*m_bill), QList<int>{1});
        QVERIFY(!BillCashRules::showTotalRow(*m_bill));
        QCOMPARE(BillCashRules::moneyWord(BillType::Purchase), QStringLiteral("付款"));
        QCOMPARE(BillCashRules::moneyWord(BillType::PurchaseReturn), QStringLiteral("收款"));
        Firm::data.viewCostPrice = false;
        QCOMPARE(BillCashRules::billDebtText(*m_bill), QStringLiteral("***"));
        QVERIFY(BillCashRules::totalDebtText(*m_bill) != QStringLiteral("***"));
        Firm::data.receiptBill = false;
        Firm::data.admin = false;
        QVERIFY(!BillCashRules::visible(*m_bill));
    }
};

QTEST_GUILESS_MAIN(TstBillInfoBody)

#include "tst_bill_info_body.moc"

} // namespace tst_bill_info_body
