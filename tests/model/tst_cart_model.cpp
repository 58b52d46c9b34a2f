// labels: integration
// The compact cart: counting plain goods on their list items, the cart's sums, writing the
// cart into the bill (stocktakes, the production costing rule) and the SKU sheet step.
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_bill_goods_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_cart_model {

using Json = nlohmann::ordered_json;

class TstCartModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }
    int count(const QString &path) { return int(server().requestsTo(path).size()); }

    // A line of its own record: one spec of the price, qty SKU-quantity at the discount.
    CartGoods *line(double price, double qty, double discount = 1, bool expand = false) {
        auto *g = new CartGoods(m_bill.get());
        g->id = 800 + m_bill->cartGoodsList.size() + int(qty);
        g->expand = expand;
        auto record = std::make_shared<BillGoodsData>();
        record->id = g->id;
        BillGoodsDataSpec spec;
        spec.id = 1;
        spec.price = price;
        spec.unitRate = 1;
        record->spec = {spec};
        g->goodsRecord = record;
        GoodsSku *sku = g->addSku({{SkuKey::spec, 1}}, {});
        sku->setQty(qty);
        sku->setDiscount(discount);
        g->refreshTotal();
        return g;
    }
    static BillGoodsData boxItem() {
        BillGoodsData item;
        item.id = 700;
        item.name = QStringLiteral("纸箱");
        item.defaultSpecId = 70;
        item.defaultSpecName = QStringLiteral("箱");
        BillGoodsDataSpec spec;
        spec.id = 70;
        spec.name = QStringLiteral("箱");
        spec.price = 4.5;
        spec.unitRate = 6;
        item.spec = {spec};
        return item;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillGoodsRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_goods.json")));
        server().store().collection(QStringLiteral("bill_goods")).rows
            << Json{{"id", 700},
                    {"name", "纸箱"},
                    {"unit_type", 2},
                    {"type", 0},
                    {"default_spec_id", 70},
                    {"default_spec_name", "箱"},
                    {"price", 4.5},
                    {"spec", {{{"id", 70}, {"name", "箱"}, {"price", 4.5}, {"discount", 1.0}, {"unit_rate", 6.0}}}}};
    }
    void cleanupTestCase() {
        m_bill.reset();
        m_dialogs.reset();
        Firm::reset();
        firmFormat() = FirmFormat{};
        CartGoods::cartSheet = nullptr;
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
        ENV::isDesktop = false;
        server().clearRequests();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::StockIn;
        m_bill->warehouse.id = 1;
        m_bill->warehouseEx.id = 2;
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
        CartGoods::cartSheet = nullptr;
    }

    void plusThreeTimes() {
        CartModel cart(m_bill.get(), false);
        BillGoodsData item = boxItem();
        item.price = 0;
        for (int i = 0; i < 3; ++i)
            testenv::wait(cart.addSingleSkuQty(item, 1));
        QCOMPARE(cart.cartGoodsList.size(), 1);
        CartGoods *g = cart.cartGoodsList.first();
        QCOMPARE(g->itemList.size(), 1);
        QCOMPARE(g->itemList.first()->qty(), 3.0);
        QCOMPARE(cart.sumQty, 18.0); // three boxes of six
        QCOMPARE(cart.getCartQty(700), 18.0);
        QCOMPARE(cart.sumTotal, 13.5);
        QCOMPARE(item.price, 4.5); // the list shows the line's price
        QVERIFY(!m_bill->hasLine(g)); // not in the bill before the cart is saved
        QTRY_COMPARE(count(QStringLiteral("bill/goods/info")), 1); // the full record, asked once

        cart.updateSingleSkuQty(item, 7.5);
        QCOMPARE(g->itemList.first()->qty(), 7.5);
        QCOMPARE(cart.sumQty, 45.0);
        testenv::wait(cart.addSingleSkuQty(item, -0.5));
        QCOMPARE(g->itemList.first()->qty(), 7.0);
    }

    void findAddByGoodsId() {
        CartModel cart(m_bill.get(), true);
        CartGoods *g = testenv::wait(cart.findAddCartGoods(601));
        QVERIFY(g);
        QVERIFY(g->expand);
        QCOMPARE(testenv::wait(cart.findAddCartGoods(601)), g);
        QCOMPARE(cart.cartGoodsList.size(), 1);
        QCOMPARE(server().requestsTo(QStringLiteral("bill/goods/info")).last().queryValue(QStringLiteral("whse_id")),
                 std::optional<QString>(QStringLiteral("2"))); // the second side's warehouse
        QCOMPARE(testenv::wait(cart.findAddCartGoods(999)), nullptr); // no record, no line
        QCOMPARE(cart.cartGoodsList.size(), 1);
        QVERIFY(m_bill->cartGoodsList.isEmpty());
    }

    void amountFromDealTotals() {
        CartModel cart(m_bill.get(), false);
        cart.cartGoodsList << line(10, 10, 0.9) << line(5, 10, 0.9);
        cart.refreshTotal();
        QCOMPARE(cart.sumTotal, 150.0);
        QCOMPARE(cart.cartTotal, 135.0);
        QCOMPARE(cart.sumQty, 20.0);
    }

    void saveSkipsZeroLines_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<int>("lines");
        QTest::newRow("sales") << qint64(4) << 1;
        QTest::newRow("stocktake") << qint64(10) << 2;
    }
    void saveSkipsZeroLines() {
        QFETCH(qint64, type);
        m_bill->typeId = BillType{type};
        CartModel cart(m_bill.get(), false);
        CartGoods *empty = new CartGoods(m_bill.get());
        cart.cartGoodsList << line(10, 1) << line(10, 0) << empty;
        testenv::wait(cart.saveToBill());
        QTEST(int(m_bill->cartGoodsList.size()), "lines");
        QVERIFY(!m_bill->hasLine(empty));
        QCOMPARE(m_dialogs->toasts.value(0), QStringLiteral("正在保存货品信息..."));
        QVERIFY(m_dialogs->dismissals > 0);
        QCOMPARE(cart.cartGoodsList.size(), 3); // saving does not empty the cart
    }

    void productionCost_data() {
        QTest::addColumn<int>("finishedGoods");
        QTest::addColumn<int>("skus");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("amount");
        QTest::newRow("one finished good") << 1 << 1 << 20.0 << 80.0;
        QTest::newRow("two finished goods") << 2 << 1 << 1.0 << 4.0;
        QTest::newRow("a good of two SKUs") << 1 << 2 << 1.0 << 4.0;
    }
    void productionCost() {
        QFETCH(int, finishedGoods);
        QFETCH(int, skus);
        m_bill->typeId = BillType::Production;
        m_bill->cartGoodsList << line(30, 1) << line(25, 2);
        CartModel cart(m_bill.get(), true);
        for (int i = 0; i < finishedGoods; ++i) {
            CartGoods *g = line(1, 4, 1, true);
            if (skus == 2) {
                BillGoodsDataSpec second;
                second.id = 2;
                second.price = 1;
                second.unitRate = 1;
                g->goodsRecord->spec << second;
                g->addSku({{SkuKey::spec, 2}}, {})->setQty(0);
            }
            cart.cartGoodsList << g;
        }
        testenv::wait(cart.saveToBill());
        const GoodsSku &first = *cart.cartGoodsList.first()->itemList.first();
        QTEST(first.cartPrice, "price");
        QTEST(first.cartTotal, "amount");
        QCOMPARE(m_bill->cartGoodsList.size(), 2 + finishedGoods);
    }

    void selectSkuNeedsThePartner() {
        m_bill->typeId = BillType::Sale;
        CartModel cart(m_bill.get(), false);
        CartGoods *g = testenv::wait(cart.findAddCartGoods(601));
        QVERIFY(g);
        int sheets = 0;
        CartGoods::cartSheet = [&sheets](bool, CartGoods *, BM *) -> QCoro::Task<void> {
            ++sheets;
            co_return;
        };
        server().clearRequests();
        testenv::wait(g->selectSku(false));
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("请先选择客户！")});
        QCOMPARE(m_dialogs->toastDurations, QList<int>{2000});
        QCOMPARE(sheets, 0);
        QCOMPARE(count(QStringLiteral("bill/goods/info")), 0);

        m_bill->typeId = BillType::Purchase;
        testenv::wait(g->selectSku(false));
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("请先选择供应商！"));
        QCOMPARE(sheets, 0);
    }

    void selectSkuOpensTheSheet() {
        m_bill->typeId = BillType::Transfer;
        CartModel cart(m_bill.get(), false);
        CartGoods *g = testenv::wait(cart.findAddCartGoods(601));
        g->addSku({{SkuKey::spec, 62}}, {})->setQty(1);
        g->addSku({{SkuKey::spec, 61}}, {})->setQty(1);
        testenv::wait(cart.saveToBill());
        QVERIFY(m_bill->hasLine(g));
        QList<bool> sides;
        bool clearIt = false;
        CartGoods::cartSheet = [&sides, &clearIt](bool side, CartGoods *l, BM *) -> QCoro::Task<void> {
            sides << side;
            if (clearIt)
                l->itemList.clear();
            co_return;
        };
        server().clearRequests();
        testenv::wait(g->selectSku(true));
        QCOMPARE(sides, QList<bool>{true});
        QVERIFY(g->expand);
        QCOMPARE(server().requestsTo(QStringLiteral("bill/goods/info")).last().queryValue(QStringLiteral("whse_id")),
                 std::optional<QString>(QStringLiteral("2")));
        QCOMPARE(g->itemList.size(), 2);
        QVERIFY(m_bill->hasLine(g));

        QPointer<CartGoods> guard(g);
        clearIt = true;
        testenv::wait(g->selectSku(false));
        QVERIFY(!m_bill->hasLine(guard)); // a line left without SKUs leaves the bill
        QTRY_VERIFY(guard.isNull());
    }
};

QTEST_GUILESS_MAIN(TstCartModel)

#include "tst_cart_model.moc"

} // namespace tst_cart_model
