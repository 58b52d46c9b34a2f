// labels: integration
// Taking lines over from other bills (merge rules, orders' advance money, progress and
// failures), the import page's request, and opening the bills that executed an order.
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_bill_import {

using Json = nlohmann::ordered_json;

namespace {
BillImportDataRowDetail detail(double qty, double price = 10, double discount = 1, qint64 state = 0) {
    BillImportDataRowDetail d;
    d.specId = 61;
    d.colorId = 71;
    d.sizeId = 81;
    d.specName = QStringLiteral("件");
    d.orderQty = qty;
    d.price = price;
    d.discount = discount;
    d.cartState = state;
    return d;
}
BillImportDataRow row(qint64 goodsId, double qty, QList<BillImportDataRowDetail> details) {
    BillImportDataRow r;
    r.goodsId = goodsId;
    r.goodsName = QStringLiteral("货品%1").arg(goodsId);
    r.orderQty = qty;
    r.comment = QStringLiteral("引入");
    r.detail = std::move(details);
    return r;
}
BillImportData source(qint64 id, qint64 type, QList<BillImportDataRow> rows, double cash = 0, double used = 0) {
    BillImportData b;
    b.id = id;
    b.typeId = BillType{type};
    b.cashMoney = cash;
    b.orderMoney = used;
    b.row = std::move(rows);
    return b;
}
} // namespace

class TstBillImport : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }
    int count(const QString &path) { return int(server().requestsTo(path).size()); }
    void importBills(const QList<BillImportData> &bills, BM::ImportCallback callback = {}) {
        testenv::wait(m_bill->importGoods(bills, std::move(callback)));
        m_bill->refreshTotal();
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillGoodsRoutes(server());
        standin::installBillListRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_goods.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
    }
    void cleanupTestCase() {
        m_bill.reset();
        m_dialogs.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        ENV::isDesktop = false;
        BM::execBillPicker = nullptr;
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.viewCostPrice = true;
        Firm::signIn(record);
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
        ENV::isDesktop = false; // imported lines are appended on both layouts
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
        m_bill->warehouse.id = 1;
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
        BM::execBillPicker = nullptr;
    }

    void sameOrderTwice() {
        const BillImportData order = source(501, 6, {row(601, 2, {detail(2)})}, 100, 30);
        importBills({order});
        QCOMPARE(m_bill->cartGoodsList.size(), 1);
        CartGoods *line = m_bill->cartGoodsList.first();
        QCOMPARE(line->type, 3);     // a plain goods is shown as ordered
        QCOMPARE(line->comment, QStringLiteral("引入"));
        QCOMPARE(line->qty, 2.0);
        QCOMPARE(m_bill->orderMoney, 20.0); // 70 left, capped by the amount due of 20
        importBills({order});
        QCOMPARE(m_bill->cartGoodsList.size(), 1);
        QCOMPARE(line->itemList.size(), 1);
        QCOMPARE(line->qty, 4.0);
        QCOMPARE(m_bill->orderMoney, 40.0); // 50 of the order left, but only 20 more is open
        QCOMPARE(m_bill->orderIdList, QList<qint64>{501});
        QCOMPARE(count(QStringLiteral("bill/goods/info")), 1);
        QCOMPARE(m_dialogs->progressHidden, 2);
        QCOMPARE(m_dialogs->progressBars.first().text, QStringLiteral("开始引入..."));
        QCOMPARE(m_dialogs->progressBars.at(1).text, QStringLiteral("正在引入 货品601 ..."));
    }

    void skuRules_data() {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discount");
        QTest::addColumn<qint64>("state");
        QTest::addColumn<int>("skus");
        QTest::addColumn<double>("secondDiscount");
        QTest::newRow("same SKU joins") << 10.0 << 1.0 << qint64(0) << 1 << 1.0;
        QTest::newRow("another price") << 12.0 << 1.0 << qint64(0) << 2 << 1.0;
        QTest::newRow("another discount sets it") << 10.0 << 0.8 << qint64(0) << 2 << 0.8;
        QTest::newRow("a gift keeps the SKU's discount") << 10.0 << 0.5 << qint64(1) << 2 << 1.0;
    }
    void skuRules() {
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(qint64, state);
        QList<std::pair<bool, qint64>> calls;
        importBills({source(1, 4, {row(601, 3, {detail(1), detail(2, price, discount, state)})})},
               [&calls](CartGoods *, GoodsSku *sku, GoodsBatch *, bool created) { calls.append({created, sku->autoId}); });
        CartGoods *line = m_bill->cartGoodsList.first();
        QTEST(int(line->itemList.size()), "skus");
        QTEST(line->itemList.last()->discount(), "secondDiscount");
        QCOMPARE(line->itemList.last()->cartState(), state);
        QCOMPARE(calls.size(), 2);
        QVERIFY(calls.first().first && calls.last().first); // the line is new to this import
        QCOMPARE(m_bill->orderMoney, 0.0); // a sales bill carries no advance
        QVERIFY(m_bill->orderIdList.isEmpty());
        QCOMPARE(line->type, 3);
    }

    void secondSideAndBatches() {
        m_bill->typeId = BillType::Production;
        m_bill->warehouseEx.id = 1;
        CartGoods *finished = testenv::wait(m_bill->findAddGoods(true, 0, 603)).line;
        QVERIFY(finished);
        BillImportDataRowDetail milk = detail(4, 5, 1);
        milk.specId = 65;
        milk.colorId.reset();
        milk.sizeId.reset();
        milk.batchCode = QStringLiteral("M1");
        milk.prodDate = QStringLiteral("2024-05-01");
        milk.snList = QStringLiteral("A1,A2");
        QList<bool> created;
        importBills({source(1, 1, {row(603, 4, {milk, milk})})},
               [&created](CartGoods *, GoodsSku *, GoodsBatch *batch, bool isNew) { created << (isNew && batch); });
        QCOMPARE(m_bill->cartGoodsList.size(), 1); // the goods on the second side took the rows
        QCOMPARE(finished->itemList.size(), 1);
        GoodsSku &sku = *finished->itemList.first();
        QCOMPARE(sku.batchs.size(), 1);
        QCOMPARE(sku.batchs.first()->prodDate(), QStringLiteral("2024-05-01"));
        QCOMPARE(sku.qty(), 8.0);
        QCOMPARE(sku.snList, (QStringList{"A1", "A2", "A1", "A2"}));
        QCOMPARE(created, (QList<bool>{true, false}));
    }

    void advance_data() {
        QTest::addColumn<double>("cash");
        QTest::addColumn<double>("used");
        QTest::addColumn<double>("advance");
        QTest::newRow("the rest of the advance") << 15.0 << 5.0 << 10.0;
        QTest::newRow("capped by the amount due") << 500.0 << 0.0 << 20.0;
        QTest::newRow("used up") << 100.0 << 100.0 << 0.0;
    }
    void advance() {
        QFETCH(double, cash);
        QFETCH(double, used);
        importBills({source(7, 3, {row(601, 2, {detail(2)})}, cash, used)});
        QTEST(m_bill->orderMoney, "advance");
        QCOMPARE(m_bill->orderIdList, QList<qint64>{7});
    }

    // What is open on the bill caps the advances of several orders, and a payment typed first.
    void advanceNeverAboveWhatIsOpen_data() {
        QTest::addColumn<double>("paid"); // on 现金, before the import
        QTest::addColumn<bool>("twoOrders");
        QTest::addColumn<double>("advance");
        QTest::newRow("two orders with 80 left each, due 100") << 0.0 << true << 100.0;
        QTest::newRow("现金 20 typed first, 100 left, due 100") << 20.0 << false << 80.0;
    }
    void advanceNeverAboveWhatIsOpen() {
        QFETCH(double, paid);
        QFETCH(bool, twoOrders);
        if (paid != 0) {
            m_bill->cash.findAddItem(QStringLiteral("1001"), 0, {.money = paid, .name = QStringLiteral("现金")});
            m_bill->cash.refreshMoney();
        }
        if (twoOrders)
            importBills({source(21, 6, {row(601, 5, {detail(5)})}, 80, 0), source(22, 6, {row(602, 5, {detail(5)})}, 80, 0)});
        else
            importBills({source(23, 6, {row(601, 10, {detail(10)})}, 100, 0)});
        m_bill->refreshTotal();
        QCOMPARE(m_bill->finalTotal, 100.0);
        QTEST(m_bill->orderMoney, "advance");
        QCOMPARE(m_bill->billDebt(), 0.0);
    }

    void zeroRowsAndFailure() {
        BillImportDataRow skipped = row(602, 0, {detail(1)});
        BillImportDataRow zeroDetail = row(601, 1, {detail(0)});
        importBills({source(9, 6, {skipped, zeroDetail}, 50, 0)});
        QCOMPARE(m_dialogs->progressBars.size(), 3); // the start and one step per row
        QCOMPARE(m_dialogs->progressBars.last().value, 2);
        QCOMPARE(m_dialogs->progressBars.last().maximum, 2);
        QCOMPARE(m_bill->cartGoodsList.size(), 1); // the row's line, without SKUs
        QVERIFY(m_bill->cartGoodsList.first()->itemList.isEmpty());

        // A goods without record stops the import; what was merged stays.
        importBills({source(10, 4, {row(606, 1, {detail(1)}), row(999, 1, {detail(1)}), row(602, 1, {detail(1)})})});
        QCOMPARE(m_dialogs->tips.size(), 1);
        QVERIFY(m_dialogs->tips.first().contains(QStringLiteral("货品999")));
        QCOMPARE(m_bill->cartGoodsList.size(), 2);
        QCOMPARE(m_bill->cartGoodsList.last()->id, 606);
        QCOMPARE(m_dialogs->progressHidden, 2);
    }

    void importPage() {
        auto &bills = server().store().collection(QStringLiteral("bill_info")).rows;
        bills.clear();
        for (int i = 1; i <= 8; ++i)
            bills << Json{{"id", i}, {"type_id", 6}, {"code", QStringLiteral("XD-%1").arg(i).toStdString()}, {"tp_id", 7},
                          {"cash_money", 10.0}, {"rows", Json::array()}};
        // The order on show that a bill is made from comes alone.
        QList<BillImportData> page = testenv::wait(BillListModel::importBill(3, true, 1, QString(), 7, BillType::SaleOrder));
        QCOMPARE(page.size(), 1);
        QCOMPARE(page.first().id, std::optional<qint64>(3));
        QCOMPARE(server().requestsTo(QStringLiteral("bill/rebuy/import")).last().queryValue(QStringLiteral("bill_id")),
                 std::optional<QString>(QStringLiteral("3")));
        page = testenv::wait(BillListModel::importBill(std::nullopt, true, 1, QString(), 7, BillType::SaleOrder));
        QCOMPARE(page.size(), 6);
        QCOMPARE(page.first().id, std::optional<qint64>(8));
        const auto sent = server().requestsTo(QStringLiteral("bill/rebuy/import")).last();
        QCOMPARE(sent.queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("6")));
        QCOMPARE(sent.queryValue(QStringLiteral("desc")), std::optional<QString>(QStringLiteral("true")));
        QVERIFY(!sent.queryValue(QStringLiteral("q")));
        page = testenv::wait(BillListModel::importBill(std::nullopt, false, 1, QStringLiteral("XD-2"), 7, BillType::SaleOrder));
        QCOMPARE(page.size(), 1);
        QVERIFY(!server().requestsTo(QStringLiteral("bill/rebuy/import")).last().queryValue(QStringLiteral("bill_id")));
    }

    void execution_data() {
        QTest::addColumn<int>("made");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<qint64>("result"); // 0: none
        QTest::newRow("nothing executed") << 0 << false << qint64(0);
        QTest::newRow("one bill opens at once") << 1 << false << qint64(101);
        QTest::newRow("two bills ask") << 2 << true << qint64(102);
    }
    void execution() {
        QFETCH(int, made);
        auto &bills = server().store().collection(QStringLiteral("bill_info")).rows;
        bills.clear();
        for (int i = 1; i <= made; ++i)
            bills << Json{{"id", 100 + i}, {"type_id", 4}, {"code", "XS"}, {"order_id_list", {500}},
                          {"rows", {{{"goods_id", 601}, {"qty", 1.5 * i}}}}};
        bills << Json{{"id", 200}, {"type_id", 4}, {"order_id_list", {500}}, {"rows", {{{"goods_id", 602}, {"qty", 1}}}}};
        QList<QList<ExecBillData>> offered;
        BM::execBillPicker = [&offered](QList<ExecBillData> list) -> QCoro::Task<std::optional<qint64>> {
            offered << list;
            co_return list.last().billId;
        };
        m_bill->id = 500;
        const std::optional<qint64> picked = testenv::wait(m_bill->selectOrderExecBill(601));
        QFETCH(qint64, result);
        QCOMPARE(picked, result ? std::optional<qint64>(result) : std::nullopt);
        QFETCH(bool, asked);
        QCOMPARE(offered.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(offered.first().last().qty, 3.0);
        QCOMPARE(m_dialogs->toasts, QStringList());
        QCOMPARE(testenv::wait(m_bill->selectOrderExecBill(std::nullopt)), std::nullopt);

        m_bill->id = 0; // an unsaved order asks with 0
        testenv::wait(m_bill->selectOrderExecBill(601));
        QCOMPARE(server().requestsTo(QStringLiteral("bill/exec_bill")).last().queryValue(QStringLiteral("order_id")),
                 std::optional<QString>(QStringLiteral("0")));
    }
};

QTEST_GUILESS_MAIN(TstBillImport)

#include "tst_bill_import.moc"

} // namespace tst_bill_import
