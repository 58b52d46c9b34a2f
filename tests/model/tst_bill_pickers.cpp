// labels: integration
// The headless side of the bill-side pickers against the stand-in: the stock bar's entries,
// batch rows and the batch picker's warehouse switch, the SKU picker's steps, stock and
// quantities, the colour and size matrix and its save rules, and the multi-select choice.
#include "entity/report/goods_stock_distribute_entity.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_picker_items.h"
#include "model/goods/color_size_matrix.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/bill/multi_goods_choice.h"
#include "model/goods/sku_picker_model.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"

#include <QtTest>

namespace tst_bill_pickers {

using Json = nlohmann::ordered_json;

namespace {
GoodsStockDistributeData pickerDistRow(qint64 whse, const QString &name, double qty, double orderQty)
{
    GoodsStockDistributeData row;
    row.whseId = whse;
    row.whseName = name;
    row.qty = qty;
    row.orderQty = orderQty;
    return row;
}

Json pickerGoodsRow(qint64 id, qint64 spec, std::optional<qint64> color = std::nullopt,
                    std::optional<qint64> size = std::nullopt, std::optional<double> rate = 1.0)
{
    Json row{{"id", id}, {"spec_id", spec}, {"spec_name", "规格" + std::to_string(spec)}};
    if (color)
        row["color_id"] = *color;
    if (size)
        row["size_id"] = *size;
    if (rate)
        row["unit_rate"] = *rate;
    return row;
}
} // namespace

class TstBillPickers : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }
    static WhseData whse(qint64 id) {
        WhseData w;
        w.id = id;
        w.name = id == 1 ? QStringLiteral("主仓") : QStringLiteral("分仓");
        return w;
    }
    CartGoods *line(qint64 goodsId) { return QCoro::waitFor(m_bill->findAddGoods(false, 0, goodsId)).line; }
    void newBill(qint64 type) {
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType{type};
        m_bill->tp.id = 7;
        m_bill->warehouse = whse(1);
    }
    static SkuIdMap ids(qint64 spec, qint64 colour = 0, qint64 size = 0) {
        return {{SkuKey::spec, spec}, {SkuKey::size, size}, {SkuKey::colour, colour}};
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillGoodsRoutes(server());
        standin::installStockBatchRoute(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_pickers.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
    }
    void cleanupTestCase() {
        m_bill.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        ENV::isDesktop = false;
        TimeUtils::clock = nullptr;
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.viewCostPrice = true;
        record.tradeId = 1;
        Firm::signIn(record);
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().dateFormat = QStringLiteral("yyyy-MM-dd");
        ENV::isDesktop = true;
        server().clearRequests();
        server().clearFaults();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        newBill(4);
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
        TimeUtils::clock = nullptr;
    }

    // ---- stock bar ----
    void stockBar_data() {
        QTest::addColumn<qint64>("billType");
        QTest::addColumn<qint64>("unitType");
        QTest::addColumn<double>("skuRate"); // < 0: no SKU
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("orderQty");
        QTest::addColumn<QString>("text");
        QTest::newRow("purchase order adds the quantity on order") << qint64(3) << qint64(0) << -1.0 << 5.0 << 3.0
                                                                   << QStringLiteral("主仓：8 瓶");
        QTest::newRow("purchase does not") << qint64(1) << qint64(0) << -1.0 << 5.0 << 3.0 << QStringLiteral("主仓：5 瓶");
        QTest::newRow("box of 12 shows packages") << qint64(1) << qint64(3) << 12.0 << 24.0 << 0.0
                                                  << QStringLiteral("主仓：2 箱");
        QTest::newRow("rate 0 stays undivided") << qint64(1) << qint64(3) << 0.0 << 24.0 << 0.0
                                                << QStringLiteral("主仓：24 箱");
        QTest::newRow("rate kept for other unit types") << qint64(1) << qint64(2) << 12.0 << 24.0 << 0.0
                                                        << QStringLiteral("主仓：24 箱");
    }
    void stockBar() {
        QFETCH(qint64, billType);
        QFETCH(qint64, unitType);
        QFETCH(double, skuRate);
        CartGoods goods(nullptr);
        goods.unitType = unitType;
        goods.unitName = QStringLiteral("瓶");
        goods.defaultSpecId = 7031;
        auto sku = std::make_shared<GoodsSku>(&goods);
        sku->idMap = ids(7032);
        sku->nameMap[SkuKey::spec] = QStringLiteral("箱");
        sku->unitRate = skuRate;
        const GoodsSku *used = skuRate < 0 ? nullptr : sku.get();
        QFETCH(double, qty);
        QFETCH(double, orderQty);
        const auto shown = stockBarEntries(goods, used, BillType{billType}, {pickerDistRow(1, QStringLiteral("主仓"), qty, orderQty)});
        QTEST(shown.value(0).text, "text");
        QCOMPARE(shown.value(0).whseId, qint64(1));
        // Multi-package goods ask for the default spec's stock, others for the SKU's spec.
        QCOMPARE(stockBarSpecId(goods, used), unitType == 3 ? std::optional<qint64>(7031)
                                                            : (used ? std::optional<qint64>(7032) : std::nullopt));
    }
    void stockBarShelfLife() {
        CartGoods goods(nullptr);
        goods.code = QStringLiteral("P705");
        goods.name = QStringLiteral("酸奶");
        QCOMPARE(stockBarTitle(goods), QStringLiteral("┋P705┋ 酸奶"));
        QCOMPARE(::stockBarShelfLife(goods), QString());
        goods.expState = true;
        goods.expDays = 30;
        QCOMPARE(::stockBarShelfLife(goods), QStringLiteral("（保质期：┋30┋ 天）"));
    }

    // ---- batch rows and the batch picker ----
    void batchRows_data() {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("prodDate");
        QTest::addColumn<QString>("now");
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("expDate");
        QTest::addColumn<bool>("expired");
        QTest::newRow("box of 12") << 12.0 << "2024-01-01" << "2024-01-15" << 10.0 << 30.0 << "2024-01-31" << false;
        QTest::newRow("past the shelf life") << 1.0 << "2024-01-01" << "2024-02-01" << 120.0 << 2.5 << "2024-01-31"
                                             << true;
        QTest::newRow("rate 0 undivided") << 0.0 << "2024-01-01" << "2024-01-02" << 120.0 << 0.0 << "2024-01-31"
                                          << false;
        QTest::newRow("no production date: never expired") << 1.0 << "" << "2030-01-01" << 120.0 << 2.5 << "" << false;
        QTest::newRow("unreadable date") << 1.0 << "soon" << "2030-01-01" << 120.0 << 2.5 << "" << false;
    }
    void batchRows() {
        QFETCH(double, rate);
        QFETCH(QString, prodDate);
        QFETCH(QString, now);
        const QDateTime at = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd"));
        TimeUtils::clock = [at] { return at; };
        CartGoods goods(nullptr);
        GoodsSku sku(&goods);
        sku.idMap = ids(7051);
        sku.unitRate = rate;
        StockGoodsBatchData batch;
        batch.code = QStringLiteral("B1");
        batch.prodDate = prodDate;
        batch.qty = 120;
        batch.price = 2.5;
        const BillGoodsItem item = batchPickerItem(batch, sku, 30, std::nullopt, 2, QStringLiteral("分仓"));
        QTEST(item.stockQty, "stock");
        QTEST(item.price, "price");
        QTEST(item.expDate, "expDate");
        QTEST(item.isExpire, "expired");
        QCOMPARE(item.prodDate, prodDate == QLatin1String("soon") ? QString() : prodDate);
        QCOMPARE(item.costPrice, 0.0);
        QCOMPARE(item.whseId, qint64(2));
        QCOMPARE(item.batchCode, QStringLiteral("B1"));
    }
    void batchRowsInAnotherFormat() {
        CartGoods goods(nullptr);
        GoodsSku sku(&goods);
        StockGoodsBatchData batch;
        batch.prodDate = QStringLiteral("2024-01-01");
        const BillGoodsItem item = batchPickerItem(batch, sku, 30, QStringLiteral("dd/MM/yyyy"), 1, {});
        QCOMPARE(item.prodDate, QStringLiteral("01/01/2024"));
        QCOMPARE(item.expDate, QStringLiteral("31/01/2024"));
    }

    void batchPickerSwitch() {
        const QDateTime march = QDateTime(QDate(2024, 3, 1), QTime(12, 0));
        TimeUtils::clock = [march] { return march; };
        CartGoods *g = line(705);
        QVERIFY(g);
        GoodsSku *s = g->addSku(ids(7051), {{SkuKey::spec, QStringLiteral("盒")}});
        BatchPickerModel model(g, s, m_bill.get());
        QCoro::waitFor(model.initList());
        QCOMPARE(model.whseId(), std::optional<qint64>(1));
        QCOMPARE(model.rows().size(), 2);
        QCOMPARE(model.currentIndex(), 0);
        QVERIFY(model.rows().at(0).isExpire);  // B1 of 2024-01-01 + 30 days
        QVERIFY(!model.rows().at(1).isExpire); // B2 of 2024-02-20
        const auto asked = server().requestsTo(QStringLiteral("report/stock/goods_batch"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.last().queryValue(QStringLiteral("spec_id")), QStringLiteral("7051"));
        QVERIFY(!asked.last().queryValue(QStringLiteral("color_id")));
        model.moveUp();
        QCOMPARE(model.currentIndex(), 0);
        model.moveDown();
        model.moveDown();
        QCOMPARE(model.currentIndex(), 1);

        QCoro::waitFor(model.switchWarehouse(2, QStringLiteral("分仓")));
        QCOMPARE(model.rows().size(), 1);
        QCOMPARE(model.rows().at(0).batchCode, QStringLiteral("B3"));
        QCOMPARE(model.rows().at(0).whseId, qint64(2));
        QCOMPARE(model.rows().at(0).whseName, QStringLiteral("分仓"));
        QCOMPARE(model.currentIndex(), 0); // the old second row is gone

        // A warehouse without batches: nothing is current, Enter gives nothing.
        QCoro::waitFor(model.switchWarehouse(3, QStringLiteral("空仓")));
        QVERIFY(model.rows().isEmpty());
        QVERIFY(!model.currentItem());
        // The same warehouse again asks nothing.
        const auto before = server().requestsTo(QStringLiteral("report/stock/goods_batch")).size();
        QCoro::waitFor(model.switchWarehouse(3, QStringLiteral("空仓")));
        QCOMPARE(server().requestsTo(QStringLiteral("report/stock/goods_batch")).size(), before);
    }
    void batchPickerWithoutWarehouse() {
        m_bill->warehouse = WhseData{};
        CartGoods *g = line(705);
        QVERIFY(g);
        GoodsSku *s = g->addSku(ids(7051), {});
        BatchPickerModel model(g, s, m_bill.get());
        QCoro::waitFor(model.initList());
        QVERIFY(model.rows().isEmpty());
        QVERIFY(server().requestsTo(QStringLiteral("report/stock/goods_batch")).isEmpty());
    }

    // ---- SKU picker ----
    void skuSteps_data() {
        QTest::addColumn<qint64>("goods");
        QTest::addColumn<qint64>("colours"); // count fields set on the line; -1 keeps them
        QTest::addColumn<qint64>("sizes");
        QTest::addColumn<QList<int>>("steps");
        QTest::newRow("three specs") << qint64(702) << qint64(-1) << qint64(-1) << QList<int>{0};
        QTest::newRow("multi-package, one step for the specs") << qint64(703) << qint64(-1) << qint64(-1)
                                                               << QList<int>{0};
        QTest::newRow("one spec with colours and sizes") << qint64(704) << qint64(-1) << qint64(-1) << QList<int>{2, 1};
        QTest::newRow("colours, sizes and specs") << qint64(702) << qint64(2) << qint64(1) << QList<int>{2, 1, 0};
        QTest::newRow("counts before the record has lists") << qint64(701) << qint64(3) << qint64(0) << QList<int>{2};
    }
    void skuSteps() {
        QFETCH(qint64, goods);
        QFETCH(qint64, colours);
        QFETCH(qint64, sizes);
        CartGoods *g = line(goods);
        QVERIFY(g);
        if (colours >= 0)
            g->colorCount = colours;
        if (sizes >= 0)
            g->sizeCount = sizes;
        SkuPickerModel model(g, m_bill.get());
        QTEST(model.selectTypeList(), "steps");
        QCOMPARE(model.selectType(), model.selectTypeList().first());
    }

    void skuSpecRowsAndEnter_data() {
        QTest::addColumn<qint64>("billType");
        QTest::addColumn<double>("entered");
        QTest::newRow("sales: Enter puts 1") << qint64(4) << 1.0;
        QTest::newRow("stocktake: Enter keeps 0") << qint64(10) << 0.0;
    }
    void skuSpecRowsAndEnter() {
        QFETCH(qint64, billType);
        newBill(billType);
        CartGoods *g = line(702);
        QVERIFY(g);
        SkuPickerModel model(g, m_bill.get());
        QCoro::waitFor(model.loadData());
        QCOMPARE(model.itemList().size(), 3);
        QVERIFY(model.showQty());
        QCOMPARE(model.itemList().at(0).stockQty, 4.0);
        QCOMPARE(model.itemList().at(1).stockQty, 6.0);
        QCOMPARE(model.itemList().at(2).stockQty, 0.0);
        QCOMPARE(model.itemList().at(1).costPrice, 7.1); // the stock row's price
        QCOMPARE(model.itemList().at(2).costPrice, 8.0); // no stock row: the spec's cost price
        QCOMPARE(model.itemList().at(2).price, 15.0);
        model.setSelectIndex(1);
        QCOMPARE(model.saveData(true), SkuPickerModel::Step::closedTrue);
        GoodsSku *sku = g->findSku(ids(7022));
        QVERIFY(sku);
        QTEST(sku->qty(), "entered");
        QCOMPARE(g->whseId, std::optional<qint64>(1));
        QCOMPARE(g->whseName, QStringLiteral("主仓"));
    }
    void skuAltSAddsNothing() {
        CartGoods *g = line(702);
        SkuPickerModel model(g, m_bill.get());
        QCoro::waitFor(model.loadData());
        const auto before = g->itemList.size();
        QCOMPARE(model.saveData(), SkuPickerModel::Step::closedTrue);
        QCOMPARE(g->itemList.size(), before);
    }
    void skuColourSizeSteps() {
        CartGoods *g = line(704);
        SkuPickerModel model(g, m_bill.get());
        QCoro::waitFor(model.loadData());
        QCOMPARE(model.itemList().size(), 3); // colours
        QVERIFY(!model.showQty());
        QVERIFY(model.canSkip());
        // Colour 红 (741) holds 1 + 2 + 4 (its stock cells S, M, XL).
        QCOMPARE(model.itemList().at(0).stockQty, 7.0);
        QCOMPARE(model.saveData(true), SkuPickerModel::Step::moved);
        QCOMPARE(model.selectType(), SkuKey::size);
        QCOMPARE(model.confirmItem().colorId, std::optional<qint64>(741));
        QCOMPARE(model.itemList().size(), 4);
        QCOMPARE(model.itemList().at(1).stockQty, 2.0); // 红 M
        QCOMPARE(model.itemList().at(2).stockQty, 0.0); // 红 L has no stock row
        QVERIFY(model.showQty());
        // Esc steps back and forgets the step it leaves; Esc at the first step closes with false.
        QCOMPARE(model.returnPrevSelectType(), SkuPickerModel::Step::moved);
        QCOMPARE(model.selectType(), SkuKey::colour);
        QVERIFY(!model.confirmItem().sizeId);
        QCOMPARE(model.confirmItem().colorId, std::optional<qint64>(741));
        QCOMPARE(model.returnPrevSelectType(), SkuPickerModel::Step::closedFalse);
        // Skipping the colour: the SKU has colour 0.
        QCOMPARE(model.saveData(true, true), SkuPickerModel::Step::moved);
        QCOMPARE(model.confirmItem().colorId, std::optional<qint64>(0));
        model.setSelectIndex(1);
        model.addItemQty(1, 1);
        model.addItemQty(1, 1);
        QCOMPARE(model.saveData(true), SkuPickerModel::Step::closedTrue);
        GoodsSku *sku = g->findSku(ids(7041, 0, 752));
        QVERIFY(sku);
        QCOMPARE(sku->qty(), 2.0); // already 2: Enter adds nothing
    }
    void skuMultiPackage() {
        newBill(10);
        CartGoods *g = line(703);
        SkuPickerModel model(g, m_bill.get());
        QCoro::waitFor(model.loadData());
        QCOMPARE(model.itemList().size(), 2);
        // The box row takes the base spec's stock ÷ 12 and its cost as it is.
        QCOMPARE(model.itemList().at(1).stockQty, 2.5);
        QCOMPARE(model.itemList().at(1).costPrice, 2.0);
        QCOMPARE(model.rowName(model.itemList().at(1)), QStringLiteral("  箱（12:1）"));
        model.addItemQty(0, 2);
        model.addItemQty(1, 1);
        QCOMPARE(g->itemList.size(), 1);
        GoodsSku *base = g->findSku(ids(7031));
        QVERIFY(base);
        QCOMPARE(base->qty(), 14.0); // 2 × 1 + 1 × 12
        QCOMPARE(base->stockQty, 30.0);
        QCOMPARE(base->diffQty, -16.0);
    }
    void skuQuantityRules_data() {
        QTest::addColumn<qint64>("billType");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<double>("delta");
        QTest::addColumn<double>("qty"); // < -100: no SKU
        QTest::addColumn<double>("stock");
        QTest::newRow("sales +1") << qint64(4) << qint64(0) << 1.0 << 1.0 << 5.0;
        QTest::newRow("below 0 refused") << qint64(4) << qint64(0) << -1.0 << -999.0 << 0.0;
        QTest::newRow("below 0 on type 19") << qint64(19) << qint64(0) << -1.0 << -1.0 << 5.0;
        QTest::newRow("posted bill: nothing") << qint64(4) << qint64(1) << 1.0 << -999.0 << 0.0;
        QTest::newRow("sales order adds the quantity on order") << qint64(6) << qint64(0) << 1.0 << 1.0 << 8.0;
    }
    void skuQuantityRules() {
        QFETCH(qint64, billType);
        QFETCH(qint64, status);
        QFETCH(double, delta);
        newBill(billType);
        CartGoods *g = line(701);
        QVERIFY(g);
        g->itemList.clear();
        SkuPickerModel model(g, m_bill.get());
        QCoro::waitFor(model.loadData());
        m_bill->status = status;
        model.addItemQty(0, delta);
        GoodsSku *sku = g->findSku(ids(7011));
        QFETCH(double, qty);
        if (qty < -100) {
            QVERIFY(!sku);
            return;
        }
        QVERIFY(sku);
        QCOMPARE(sku->qty(), qty);
        QTEST(sku->stockQty, "stock");
        // Back to 0 removes the SKU from the line (outside type 19).
        if (billType != 19) {
            model.addItemQty(0, -delta);
            QVERIFY(!g->findSku(ids(7011)));
        }
    }
    void skuWarehouseAndFailures() {
        CartGoods *g = line(702);
        SkuPickerModel model(g, m_bill.get());
        QCoro::waitFor(model.loadData());
        model.setSelectIndex(2);
        QCoro::waitFor(model.switchWarehouse(2, QStringLiteral("分仓")));
        QCOMPARE(model.selectIndex(), 0);
        QCOMPARE(model.itemList().at(0).stockQty, 0.0);
        QCOMPARE(model.whseId(), std::optional<qint64>(2));
        // A failed stock request: stock 0, cost from the specs.
        server().addFault({standin::Fault::Kind::NegativeCode, QStringLiteral("report/stock/goods_detail"), 1});
        QCoro::waitFor(model.switchWarehouse(1, QStringLiteral("主仓")));
        QCOMPARE(model.itemList().at(0).stockQty, 0.0);
        QCOMPARE(model.itemList().at(0).costPrice, 6.0);
    }
    void skuWithoutWarehouse() {
        m_bill->warehouse = WhseData{};
        CartGoods *g = line(702);
        QVERIFY(g);
        SkuPickerModel model(g, m_bill.get());
        QCoro::waitFor(model.loadData());
        QCOMPARE(model.itemList().size(), 3);
        QCOMPARE(model.itemList().at(1).stockQty, 0.0);
        QVERIFY(server().requestsTo(QStringLiteral("report/stock/goods_detail")).isEmpty());
        QCOMPARE(model.saveData(true), SkuPickerModel::Step::closedTrue);
        QVERIFY(!g->whseId);
    }
    void skuSingleDimension() {
        CartGoods *g = line(702);
        std::optional<FormGoodsItem> chosen;
        SkuPickerModel model(g, m_bill.get(), Json{{"spec_id", 7021}, {"spec_name", "小"}}, SkuKey::spec,
                             [&chosen](const FormGoodsItem &item) { chosen = item; });
        QCoro::waitFor(model.loadData());
        QVERIFY(!model.showQty());
        QVERIFY(!model.canSkip());
        const auto before = g->itemList.size();
        model.setSelectIndex(2);
        QCOMPARE(model.saveData(true), SkuPickerModel::Step::closedTrue);
        QVERIFY(chosen);
        QCOMPARE(chosen->specId, std::optional<qint64>(7023));
        QCOMPARE(chosen->price, 15.0);
        QCOMPARE(g->itemList.size(), before);
    }
    void skuKeyScroll() {
        QCOMPARE(SkuPickerModel::visibleRows(720), 11);
        CartGoods *g = line(702);
        SkuPickerModel model(g, m_bill.get());
        QCoro::waitFor(model.loadData());
        // A window of 500: V = floor((500 × 0.8 − 220) / 30) = 6; three rows never scroll.
        QCOMPARE(model.keyDown(500, false), 0);
        QCOMPARE(model.keyDown(500, false), 0);
        QCOMPARE(model.selectIndex(), 2);
        QCOMPARE(model.keyDown(500, false), 0); // the last row: nothing
        QCOMPARE(model.selectIndex(), 2);
        QCOMPARE(model.keyUp(500, true), 0);
        QCOMPARE(model.selectIndex(), 1);
        // A window of 300: V = 0, so every move scrolls while the list can.
        model.setSelectIndex(0);
        QCOMPARE(model.keyDown(300, false), 30);
        QCOMPARE(model.keyDown(300, true), 0); // already at its end
        QCOMPARE(model.keyUp(300, true), -30);
        QCOMPARE(model.keyUp(300, false), 0); // already at its top
        QCOMPARE(model.selectIndex(), 0);
        QCOMPARE(model.keyUp(300, true), 0); // the first row: nothing
        QCOMPARE(model.selectIndex(), 0);
    }

    // ---- colour and size matrix ----
    void matrixRowsAndTotals() {
        CartGoods *g = line(704);
        QVERIFY(g);
        QVERIFY(g->isDressGoods());
        g->itemList.clear();
        ColorSizeMatrix m(g, m_bill.get());
        QCoro::waitFor(m.load());
        QCOMPARE(m.rows().size(), 3);
        QCOMPARE(m.sizeColumns().size(), 4);
        QCOMPARE(m.priceText(), QStringLiteral("50"));
        QCOMPARE(m.stockOf(742, 751), 5.0);
        QCOMPARE(m.stockOf(741, 753), 0.0);
        m.updateQty(0, 751, 2);
        m.updateQty(0, 752, 3);
        m.updateQty(2, 751, 1.5);
        QCOMPARE(m.rowQty(0), 5.0);
        QCOMPARE(m.columnTotal(751), 3.5);
        QCOMPARE(m.total(), 6.5);
        m.setHand(1, 2);
        QCOMPARE(m.rowQty(1), 8.0);
        QCOMPARE(m.cellQty(1, 754), std::optional<double>(2));
        m.save();
        QCOMPARE(g->itemList.size(), 7);
        QCOMPARE(g->findSku(ids(7041, 742, 754))->qty(), 2.0);
        QCOMPARE(m_bill->sumQty, 14.5);
    }
    void matrixZeroSaves_data() {
        QTest::addColumn<qint64>("billType");
        QTest::addColumn<bool>("kept");
        QTest::newRow("sales: zero removes and adds nothing") << qint64(4) << false;
        QTest::newRow("stocktake: zero kept or added") << qint64(10) << true;
    }
    void matrixZeroSaves() {
        QFETCH(qint64, billType);
        QFETCH(bool, kept);
        newBill(billType);
        CartGoods *g = line(704);
        g->itemList.clear();
        g->addSku(ids(7041, 741, 751), {})->setQty(4);
        ColorSizeMatrix m(g, m_bill.get());
        QCoro::waitFor(m.load());
        QCOMPARE(m.cellQty(0, 751), std::optional<double>(4));
        m.updateQty(0, 751, 0);                    // existing set to 0
        m.updateQty(0, 752, 3);                    // new, then
        m.updateQty(0, 752, 0);                    // back to 0
        m.save();
        QCOMPARE(bool(g->findSku(ids(7041, 741, 751))), kept);
        QCOMPARE(bool(g->findSku(ids(7041, 741, 752))), kept);
        QVERIFY(!g->findSku(ids(7041, 741, 753))); // never touched
        if (kept) {
            // The difference is taken against this warehouse's stock (红 M: 2).
            QCOMPARE(g->findSku(ids(7041, 741, 752))->diffQty, -2.0);
            QCOMPARE(g->findSku(ids(7041, 741, 751))->diffQty, -1.0);
        }
    }
    void matrixRowTools() {
        CartGoods *g = line(704);
        g->itemList.clear();
        ColorSizeMatrix m(g, m_bill.get());
        QCoro::waitFor(m.load());
        m.pasteRow(1); // nothing copied yet
        QCOMPARE(m.rowQty(1), 0.0);
        m.addToRow(0, -1);
        QCOMPARE(m.cellQty(0, 751), std::optional<double>(-1));
        QCOMPARE(m.rowQty(0), -4.0);
        QCOMPARE(m.rows().at(0).value("hand_qty", 0.0), -1.0);
        m.setHand(2, 2);
        m.copyRow(2);
        m.pasteRow(1);
        QCOMPARE(m.rowQty(1), 8.0);
        QCOMPARE(m.rows().at(1).value("hand_qty", 0.0), 2.0);
        m.save();
        QCOMPARE(g->findSku(ids(7041, 741, 753))->qty(), -1.0);
        QCOMPARE(g->findSku(ids(7041, 742, 751))->qty(), 2.0);
        QCOMPARE(g->itemList.size(), 12);
    }
    void matrixPriceAndCost() {
        CartGoods *g = line(704);
        g->itemList.clear();
        GoodsSku *old = g->addSku(ids(7041, 741, 753), {}); // 红 L: no stock row
        old->setQty(1);
        old->cartPrice = old->price = 45;
        old->billCostPrice = 99;
        ColorSizeMatrix m(g, m_bill.get());
        QCoro::waitFor(m.load());
        m.updateQty(0, 751, 1); // 红 S, new, with a stock row
        m.updateQty(1, 752, 1); // 蓝 M, new, without a stock row
        m.save();
        QCOMPARE(old->cartPrice, 45.0); // no price typed: the existing SKU keeps its price
        QCOMPARE(old->billCostPrice, 0.0);   // existing without stock row: 0
        QCOMPARE(g->findSku(ids(7041, 742, 752))->billCostPrice, 30.0); // new: the spec's
        QCOMPARE(g->findSku(ids(7041, 741, 751))->billCostPrice, 31.0);
        // The price text starts at the line's price of the spec (the existing SKU's 45).
        QCOMPARE(g->findSku(ids(7041, 741, 751))->cartPrice, 45.0);

        ColorSizeMatrix again(g, m_bill.get());
        QCoro::waitFor(again.load());
        again.setPriceText(QStringLiteral("42.5"));
        again.updateQty(2, 754, 1);
        again.save();
        for (const auto &sku : std::as_const(g->itemList))
            QCOMPARE(sku->cartPrice, 42.5);
    }
    void matrixWarehouseSwitch() {
        CartGoods *g = line(704);
        g->itemList.clear();
        ColorSizeMatrix m(g, m_bill.get());
        QCoro::waitFor(m.load());
        m.updateQty(1, 752, 5);
        QCoro::waitFor(m.switchWarehouse(2, QStringLiteral("分仓")));
        QCOMPARE(m.cellQty(1, 752), std::nullopt);
        QCOMPARE(m.stockOf(742, 752), 9.0);
        QCOMPARE(m.stockOf(742, 751), 0.0);
        m.updateQty(1, 752, 1);
        m.save();
        QCOMPARE(g->whseId, std::optional<qint64>(2));
        QCOMPARE(g->findSku(ids(7041, 742, 752))->stockQty, 9.0);
    }

    // ---- multi-select choice ----
    void multiTicks() {
        MultiGoodsChoice c(BillType{4});
        QVERIFY(c.addMultiGoods(pickerGoodsRow(702, 7021)));
        QVERIFY(c.addMultiGoods(pickerGoodsRow(702, 7022)));
        QCOMPARE(c.goodsList().size(), 1);
        QCOMPARE(c.goodsList().at(0).skuList.size(), 2);
        // The same SKU again, and a row without colour and size, match what is there.
        c.addMultiGoods(pickerGoodsRow(702, 7021, 0, 0));
        QCOMPARE(c.skuCount(), 2);
        QVERIFY(c.isChosen(pickerGoodsRow(702, 7021)));
        QVERIFY(!c.isChosen(pickerGoodsRow(702, 7021, 741)));
        c.removeMultiGoods(pickerGoodsRow(702, 7021));
        c.removeMultiGoods(pickerGoodsRow(702, 7022));
        QVERIFY(c.goodsList().isEmpty());
        // The header tick over rows that are partly chosen adds each SKU once.
        c.addMultiGoods(pickerGoodsRow(701, 7011));
        const QList<Json> rows{pickerGoodsRow(701, 7011), pickerGoodsRow(702, 7021), pickerGoodsRow(702, 7021),
                               pickerGoodsRow(703, 7032, std::nullopt, std::nullopt, 12.0)};
        QCOMPARE(c.tickAll(rows, true), (QList<bool>{true, true, true, true}));
        QCOMPARE(c.skuCount(), 3);
        QCOMPARE(c.goodsList().at(2).skuList.at(0).unitRate, 12.0);
        c.tickAll(rows, false);
        QCOMPARE(c.skuCount(), 0);
    }
    void multiStocktakeRefusal() {
        MultiGoodsChoice c(BillType{10});
        const QList<Json> rows{pickerGoodsRow(703, 7031), pickerGoodsRow(703, 7032, std::nullopt, std::nullopt, 12.0),
                               pickerGoodsRow(701, 7011, std::nullopt, std::nullopt, std::nullopt)};
        QCOMPARE(c.tickAll(rows, true), (QList<bool>{true, false, false}));
        QCOMPARE(m_dialogs->toasts, (QStringList{QStringLiteral("盘点单不能添加大包装规格"),
                                                 QStringLiteral("盘点单不能添加大包装规格")}));
        QCOMPARE(c.skuCount(), 1);
    }
    void multiLimits_data() {
        QTest::addColumn<int>("goods");
        QTest::addColumn<int>("kits");
        QTest::addColumn<int>("check");
        QTest::newRow("100 and 10 save") << 100 << 10 << int(MultiGoodsChoice::SaveCheck::ok);
        QTest::newRow("101 goods") << 101 << 11 << int(MultiGoodsChoice::SaveCheck::tooManyGoods);
        QTest::newRow("11 kits") << 100 << 11 << int(MultiGoodsChoice::SaveCheck::tooManyKits);
        QTest::newRow("nothing chosen saves") << 0 << 0 << int(MultiGoodsChoice::SaveCheck::ok);
    }
    void multiLimits() {
        QFETCH(int, goods);
        QFETCH(int, kits);
        MultiGoodsChoice c(BillType{4});
        for (int i = 0; i < goods; ++i) {
            c.addMultiGoods(pickerGoodsRow(1000 + i, 1));
            c.addMultiGoods(pickerGoodsRow(1000 + i, 2)); // SKUs do not count
        }
        for (int i = 0; i < kits; ++i) {
            Json kit{{"id", 900 + i}, {"name", "套件"}, {"input_qty", 0.0}};
            c.typeKitQty(kit, 3);
        }
        QTEST(int(c.checkSave()), "check");
    }
    void multiKits() {
        MultiGoodsChoice c(BillType{4});
        Json kit{{"id", 801}, {"code", "K801"}, {"name", "水杯套装"}, {"input_qty", 0.0}};
        QVERIFY(!c.stepKit(kit, -1)); // never below 0
        QVERIFY(c.comboList().isEmpty());
        QVERIFY(c.stepKit(kit, 1));
        QCOMPARE(c.kitQty(801), 1.0);
        QCOMPARE(c.comboList().at(0).name, QStringLiteral("水杯套装"));
        QVERIFY(c.stepKit(kit, -1));
        QVERIFY(c.comboList().isEmpty());
        c.typeKitQty(kit, 2.5);
        Json other{{"id", 802}, {"input_qty", 0.0}};
        c.typeKitQty(other, std::nullopt);
        QCOMPARE(c.comboList().size(), 1);
        c.addMultiGoods(pickerGoodsRow(701, 7011));
        QCOMPARE(c.count({kit, other}), qint64(3)); // 1 SKU + 2.5 kits, cut
        // Reloaded rows take their numbers back.
        QList<Json> reloaded{Json{{"id", 801}, {"input_qty", 0.0}}, Json{{"id", 803}, {"input_qty", 0.0}}};
        c.restoreKitRows(reloaded);
        QCOMPARE(reloaded.at(0).value("input_qty", 0.0), 2.5);
        QCOMPARE(reloaded.at(1).value("input_qty", 0.0), 0.0);
    }
    void multiKitEditKeepsChosenQty() {
        MultiGoodsChoice c(BillType{4});
        Json row{{"id", 801}, {"name", "水杯套装"}, {"input_qty", 0.0}};
        c.typeKitQty(row, 2);
        // The kit editor answers with its own number; the row keeps the chosen one.
        c.applyKitEdit(row, Json{{"id", 801}, {"name", "新套装"}, {"input_qty", 7.0}});
        QCOMPARE(row.value("name", std::string()), std::string("新套装"));
        QCOMPARE(row.value("input_qty", 0.0), 2.0);
        QCOMPARE(c.count({row}), qint64(2));
        Json unchosen{{"id", 802}, {"input_qty", 0.0}};
        c.applyKitEdit(unchosen, Json{{"id", 802}, {"input_qty", 4.0}});
        QCOMPARE(unchosen.value("input_qty", -1.0), 0.0);
        QCOMPARE(c.count({row, unchosen}), qint64(2));
    }
    void multiSpecText_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("text");
        QTest::newRow("rate 1") << R"({"spec_name":"瓶","unit_rate":1.0})" << QStringLiteral("瓶");
        QTest::newRow("no rate") << R"({"spec_name":"瓶"})" << QStringLiteral("瓶");
        QTest::newRow("rate 12") << R"({"spec_name":"箱","unit_rate":12.0})" << QStringLiteral("箱(12:1)");
        QTest::newRow("rate 2.5") << R"({"spec_name":"包","unit_rate":2.5})" << QStringLiteral("包(2.5:1)");
    }
    void multiSpecText() {
        QFETCH(QString, row);
        QTEST(MultiGoodsChoice::specText(Json::parse(row.toStdString())), "text");
    }
};

QTEST_GUILESS_MAIN(TstBillPickers)

#include "tst_bill_pickers.moc"

} // namespace tst_bill_pickers
