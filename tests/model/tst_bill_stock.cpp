// labels: integration
// Stock and cost of bill lines against the stand-in: the stock request of a side and of one
// line, what the answer writes into SKUs, batches and the line (unit rates, orders, stocktake,
// an empty answer, rows of other goods and warehouses), the cost from the goods record, and
// the two plain stock look-ups.
#include "model/bill/bill_model.h"
#include "model/bill/bill_stock_answer.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_bill_stock {

class TstBillStock : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }
    Json lastBody(const QString &path) {
        const auto requests = server().requestsTo(path);
        return requests.isEmpty() ? Json() : requests.last().json();
    }
    static WhseData whse(qint64 id) {
        WhseData w;
        w.id = id;
        w.name = id == 1 ? QStringLiteral("主仓") : QStringLiteral("分仓");
        return w;
    }
    CartGoods *line(qint64 goodsId, bool side = false) {
        return QCoro::waitFor(m_bill->findAddGoods(side, 0, goodsId)).line;
    }
    static GoodsSku *sku(CartGoods *g, qint64 spec, qint64 colour = 0, qint64 size = 0) {
        return g->addSku({{SkuKey::spec, spec}, {SkuKey::size, size}, {SkuKey::colour, colour}}, {});
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillGoodsRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_goods.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
    }
    void cleanupTestCase() {
        m_bill.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        ENV::isDesktop = false;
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
        ENV::isDesktop = true;
        server().clearRequests();
        server().clearFaults();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Transfer;
        m_bill->warehouse = whse(1);
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
    }

    void skuStock_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("spec");
        QTest::addColumn<double>("unitRate"); // set on the SKU before the refresh
        QTest::addColumn<qint64>("askedStockSpec");
        QTest::addColumn<double>("stock");
        QTest::newRow("piece") << qint64(7) << qint64(61) << 1.0 << qint64(61) << 24.0;
        QTest::newRow("box of 12: under the piece, ÷ 12") << qint64(7) << qint64(62) << 12.0 << qint64(61) << 2.0;
        QTest::newRow("rate 0: undivided") << qint64(7) << qint64(62) << 0.0 << qint64(61) << 24.0;
        QTest::newRow("sales order adds the quantity on order") << qint64(6) << qint64(61) << 1.0 << qint64(61)
                                                                << 30.0;
        QTest::newRow("purchase does not") << qint64(1) << qint64(61) << 1.0 << qint64(61) << 24.0;
    }
    void skuStock() {
        QFETCH(qint64, type);
        QFETCH(qint64, spec);
        QFETCH(double, unitRate);
        m_bill->typeId = BillType{type};
        m_bill->tp.id = 7;
        CartGoods *g = line(601);
        QVERIFY(g);
        GoodsSku *s = sku(g, spec, 71, 81);
        s->unitRate = unitRate;
        QCoro::waitFor(m_bill->refreshBillGoodsStock(false));
        const Json items = lastBody(QStringLiteral("bill/goods/stock/info"))["goods_list"];
        QCOMPARE(int(items.size()), 1);
        QTEST(items[0]["stock_spec_id"].get<qint64>(), "askedStockSpec");
        QCOMPARE(items[0]["spec_id"].get<qint64>(), spec);
        QTEST(s->stockQty, "stock");
        QCOMPARE(s->billCostPrice, 6.5);
        QCOMPARE(g->stockQty, 24.0); // the answer's rows of the goods in warehouse 1
    }

    // The warehouse changed twice and the first stock answer comes last: the stock and cost
    // are those of the warehouse chosen last, and so is a stocktake's difference.
    void lateAnswerOfAnEarlierWarehouse_data() {
        QTest::addColumn<qint64>("type");
        QTest::newRow("transfer") << qint64(7);
        QTest::newRow("stocktake") << qint64(10);
    }
    void lateAnswerOfAnEarlierWarehouse() {
        QFETCH(qint64, type);
        m_bill->typeId = BillType{type};
        CartGoods *g = line(601);
        QVERIFY(g);
        GoodsSku *s = sku(g, 61, 71, 81);
        s->setQty(30);
        g->qty = 30;
        m_bill->setWarehouse(whse(2));
        standin::Fault late;
        late.kind = standin::Fault::Kind::Stall;
        late.path = QStringLiteral("bill/goods/stock/info");
        late.delayMs = 400;
        server().addFault(late);
        auto first = m_bill->refreshBillGoodsStock(false);
        m_bill->setWarehouse(whse(1));
        QCoro::waitFor(m_bill->refreshBillGoodsStock(false));
        QCOMPARE(s->stockQty, 24.0);
        QCoro::waitFor(std::move(first));
        QCOMPARE(server().requestsTo(QStringLiteral("bill/goods/stock/info")).size(), 2);
        QCOMPARE(s->stockQty, 24.0);
        QCOMPARE(s->billCostPrice, 6.5);
        if (type == 10)
            QCOMPARE(s->diffQty, 6.0);
    }

    void stocktakeDifferences() {
        m_bill->typeId = BillType::Stocktake;
        CartGoods *g = line(601);
        QVERIFY(g);
        GoodsSku *counted = sku(g, 61, 72, 81);  // stock 4
        GoodsSku *missing = sku(g, 61, 72, 82);  // no row in warehouse 1
        counted->setQty(1);
        missing->setQty(5);
        g->qty = 6;
        QCoro::waitFor(m_bill->refreshBillGoodsStock(false));
        QCOMPARE(counted->diffQty, -3.0);
        QCOMPARE(missing->stockQty, 0.0);
        QCOMPARE(missing->diffQty, 5.0);
        QCOMPARE(g->diffQty, 2.0); // 6 counted, 4 in stock
    }

    void batchesByCodeAndDate() {
        CartGoods *g = line(603);
        QVERIFY(g);
        GoodsSku *s = sku(g, 65);
        GoodsBatch *same = s->findAddBatch(QStringLiteral("B1"), {QStringLiteral("2026-01-05"), 1.0, QStringLiteral("dd/MM/yyyy")});
        GoodsBatch *otherDate = s->findAddBatch(QStringLiteral("B2"), {QStringLiteral("2026-02-02"), 1.0, std::nullopt});
        QVERIFY(same && otherDate);
        QCoro::waitFor(m_bill->refreshBillGoodsStock(false));
        QCOMPARE(same->stockQty(), 5.0); // the date read as a date, whatever the batch's format
        QCOMPARE(same->price, 4.0);
        QCOMPARE(otherDate->stockQty(), 0.0);
        QCOMPARE(s->stockQty, 5.0); // the batches' sum
    }

    void emptyAnswerZeroesTheSide() {
        CartGoods *g = line(601);
        QVERIFY(g);
        GoodsSku *s = sku(g, 61, 71, 81);
        QCOMPARE(s->stockQty, 24.0); // from the record's rows
        standin::Fault fault;
        fault.kind = standin::Fault::Kind::NegativeCode;
        fault.path = QStringLiteral("bill/goods/stock/info");
        server().addFault(fault);
        QCoro::waitFor(m_bill->refreshBillGoodsStock(false));
        QCOMPARE(s->stockQty, 0.0);
        QCOMPARE(s->billCostPrice, 0.0);
        QCOMPARE(g->stockQty, 0.0);
        QVERIFY(g->stockList().isEmpty());
        QVERIFY(m_bill->goodsDataList.first()->stock.isEmpty());
    }

    // Rows of other goods and warehouses share spec and colour ids; they must not be kept.
    void otherGoodsAndWarehousesIgnored() {
        CartGoods *shirt = line(601);
        CartGoods *trousers = line(606);
        QVERIFY(shirt && trousers);
        sku(shirt, 61, 71, 81);
        sku(trousers, 66, 71, 81);
        QCoro::waitFor(m_bill->refreshBillGoodsStock(false));
        QVERIFY(lastBody(QStringLiteral("bill/goods/stock/info"))["goods_list"].size() == 2);
        for (const BillGoodsDataStock &row : shirt->stockList())
            QVERIFY(row.qty != 9.0 && row.qty != 3.0); // warehouse 2's rows and the trousers' row
        QCOMPARE(shirt->stockList().size(), 1);
        const auto cached = m_bill->goodsDataList.first();
        QCOMPARE(cached->id.value_or(0), shirt->id);
        QCOMPARE(cached->stock.size(), 1);
        // A later SKU of the shirt takes no other warehouse's stock.
        GoodsSku *later = sku(shirt, 61, 72, 82); // warehouse 2 only
        QCOMPARE(later->stockQty, 0.0);
        QCOMPARE(trousers->itemList.first()->stockQty, 3.0);
    }

    // An answer whose rows come in no order: goods interleaved, SKUs out of order, a SKU
    // twice (its first row counts) and a row of another warehouse between them.
    void answerRowsInAnyOrder() {
        CartGoods *shirt = line(601);
        CartGoods *trousers = line(606);
        QVERIFY(shirt && trousers);
        GoodsSku *small = sku(shirt, 61, 71, 81);
        GoodsSku *large = sku(shirt, 61, 71, 82);
        GoodsSku *other = sku(shirt, 62, 72, 81);
        GoodsSku *pair = sku(trousers, 66, 71, 81);
        const auto row = [](qint64 goods, qint64 whse, qint64 spec, qint64 colour, qint64 size, double qty) {
            BillGoodsStockPriceData r;
            r.goodsId = goods;
            r.whseId = whse;
            r.specId = spec;
            r.colorId = colour;
            r.sizeId = size;
            r.qty = qty;
            return r;
        };
        const QList<BillGoodsStockPriceData> answer{
            row(601, 1, 61, 71, 82, 5), row(606, 1, 66, 71, 81, 3), row(601, 2, 61, 71, 81, 9),
            row(601, 1, 61, 71, 81, 4), row(601, 1, 61, 71, 81, 40), row(606, 1, 66, 71, 82, 1),
        };
        billstock::applyStockAnswer(*m_bill, answer, false);
        QCOMPARE(small->stockQty, 4.0);
        QCOMPARE(large->stockQty, 5.0);
        QCOMPARE(other->stockQty, 0.0);
        QCOMPARE(pair->stockQty, 3.0);
        QCOMPARE(shirt->stockQty, 49.0); // every row of the goods in the warehouse
        QCOMPARE(trousers->stockQty, 4.0);
        // The goods' rows of its warehouse, in the answer's order, in the line and the cache.
        QList<double> rows;
        for (const BillGoodsDataStock &r : shirt->stockList())
            rows << r.qty;
        QCOMPARE(rows, (QList<double>{5, 4, 40}));
        for (const auto &record : std::as_const(m_bill->goodsDataList))
            QCOMPARE(record->stock.size(), record->id.value_or(0) == 601 ? 3 : 2);
    }

    void lineRefreshItems_data() {
        QTest::addColumn<qint64>("goods");
        QTest::addColumn<bool>("oneSku");
        QTest::addColumn<int>("items");
        QTest::newRow("specs × colours × sizes × 2") << qint64(601) << false << 2 * 2 * 2 * 2;
        QTest::newRow("no colours or sizes: 2 per spec") << qint64(603) << false << 2;
        QTest::newRow("one SKU: both warehouses") << qint64(601) << true << 2;
    }
    void lineRefreshItems() {
        QFETCH(qint64, goods);
        QFETCH(bool, oneSku);
        m_bill->warehouseEx = whse(2);
        CartGoods *g = line(goods);
        QVERIFY(g);
        GoodsSku *s = sku(g, goods == 601 ? 62 : 65);
        QCoro::waitFor(g->refreshStock(oneSku ? s : nullptr));
        const Json items = lastBody(QStringLiteral("bill/goods/stock/info"))["goods_list"];
        QTEST(int(items.size()), "items");
        QCOMPARE(items[0]["whse_id"].get<qint64>(), 1);
        QCOMPARE(items[1]["whse_id"].get<qint64>(), 2);
        if (goods == 601 && !oneSku)
            QCOMPARE(items[8]["stock_spec_id"].get<qint64>(), 61); // the box is asked under the piece
    }

    void otherSideUntouched() {
        m_bill->typeId = BillType::Production;
        m_bill->warehouseEx = whse(2);
        CartGoods *raw = line(601);
        CartGoods *finished = line(601, true);
        QVERIFY(raw && finished);
        GoodsSku *rawSku = sku(raw, 61, 71, 81);
        GoodsSku *finSku = sku(finished, 61, 71, 81);
        rawSku->stockQty = 111;
        finSku->stockQty = 222;
        QCoro::waitFor(m_bill->refreshBillGoodsStock(true));
        QCOMPARE(finSku->stockQty, 9.0); // warehouse 2
        QCOMPARE(rawSku->stockQty, 111.0);
        QCoro::waitFor(m_bill->refreshBillGoodsStock(false));
        QCOMPARE(rawSku->stockQty, 24.0);
        QCOMPARE(finSku->stockQty, 9.0);
        // The finished side's record keeps warehouse 2's rows; warehouse 1's record its own.
        for (const auto &record : std::as_const(m_bill->goodsDataList))
            for (const BillGoodsDataStock &row : record->stock)
                QCOMPARE(row.qty == 9.0, record->stockWhseId == 2);
    }

    void answerForARemovedLineIsDropped() {
        CartGoods *g = line(601);
        QVERIFY(g);
        sku(g, 61, 71, 81);
        auto task = g->refreshStock();
        m_bill->deleteCartGoods(g);
        QCoro::waitFor(std::move(task)); // nothing written into a line that is gone
        QVERIFY(m_bill->goodsDataList.isEmpty());
    }

    void costFromTheRecord_data() {
        QTest::addColumn<qint64>("goods");
        QTest::addColumn<qint64>("spec");
        QTest::addColumn<double>("cost");
        QTest::newRow("the row's price") << qint64(601) << qint64(61) << 6.5;
        QTest::newRow("no row: the spec's cost per base unit") << qint64(601) << qint64(62) << 6.0;
        QTest::newRow("no row of the colour and size: the spec's cost") << qint64(601) << qint64(61) << 6.0;
    }
    void costFromTheRecord() {
        QFETCH(qint64, goods);
        QFETCH(qint64, spec);
        CartGoods *g = line(goods);
        QVERIFY(g);
        const bool rowless = QByteArray(QTest::currentDataTag()).startsWith("no row of");
        GoodsSku *s = sku(g, spec, rowless ? 72 : 71, rowless ? 82 : 81);
        QTEST(s->billCostPrice, "cost");
    }

    void plainLookUps() {
        const auto spread = QCoro::waitFor(BM::loadBillGoodsStockList(601, std::nullopt));
        QCOMPARE(spread.size(), 2);
        QCOMPARE(spread.first().qty, 28.0);
        QCOMPARE(spread.last().whseName.value_or(QString()), QStringLiteral("分仓"));
        const auto onlyBox = QCoro::waitFor(BM::loadBillGoodsStockList(601, 62));
        QCOMPARE(onlyBox.first().qty, 0.0);
        const auto detail = QCoro::waitFor(BM::loadBillGoodsStockDetail(601, 2));
        QCOMPARE(detail.size(), 2);
        QCOMPARE(detail.first().qty, 9.0);
    }
};

QTEST_GUILESS_MAIN(TstBillStock)

#include "tst_bill_stock.moc"

} // namespace tst_bill_stock
