// labels: integration
// Line prices and the write-off of open bills against the stand-in: the price texts of a
// line, re-pricing from the price history (one line, every line under a progress indicator),
// typed prices and discounts, the open bills of a receipt or payment and the writer look-up.
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "standin_bill_money_routes.h"
#include "standin_tp_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/state_notify.h"

#include <QRegularExpression>
#include <QtTest>

namespace tst_bill_prices {

using Doubles = QList<double>;

class TstBillPrices : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    standin::Server &server() { return m_standin->server(); }
    QMap<QString, QString> lastQuery(const QString &path) {
        QMap<QString, QString> out;
        const auto requests = server().requestsTo(path);
        if (requests.isEmpty())
            return out;
        for (const auto &[k, v] : requests.last().query)
            if (k != QLatin1String("timestamp") && k != QLatin1String("sign"))
                out.insert(k, v);
        return out;
    }
    static BillGoodsDataSpec spec(qint64 id, double price, double discount = 1, double unitRate = 1) {
        BillGoodsDataSpec s;
        s.id = id;
        s.price = price;
        s.discount = discount;
        s.unitRate = unitRate;
        return s;
    }
    CartGoods *addLine(qint64 goodsId, const QList<BillGoodsDataSpec> &specs) {
        auto *line = new CartGoods(m_bill.get());
        line->id = goodsId;
        line->goodsRecord->spec = specs;
        m_bill->cartGoodsList.append(line);
        return line;
    }
    static GoodsSku *addSku(CartGoods *line, qint64 specId, double price, double qty = 1, double discount = 1,
                            qint64 state = CartState::normal, double unitRate = 1) {
        auto sku = std::make_shared<GoodsSku>(line);
        sku->idMap[SkuKey::spec] = specId;
        sku->price = sku->cartPrice = price;
        sku->unitRate = unitRate;
        sku->setDiscount(discount);
        sku->setQty(qty);
        sku->setCartState(state);
        line->itemList.append(sku);
        return sku.get();
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBillMoneyRoutes(server());
        standin::installTpRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/bill_price_write_off.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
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
        Firm::signIn(record);
        m_standin->signIn();
        firmFormat() = FirmFormat{};
        firmFormat().decimalTotal = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalQty = 2;
        firmFormat().decimalDiscount = 2;
        server().clearRequests();
        server().clearFaults();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
        m_bill->warehouse.id = 1;
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
    }

    void priceTexts_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("viewCost");
        QTest::addColumn<Doubles>("dealPrices"); // one SKU each, quantity 1
        QTest::addColumn<Doubles>("unitRates");
        QTest::addColumn<Doubles>("specPrices");
        QTest::addColumn<QString>("cartPrice");
        QTest::addColumn<QString>("price");
        QTest::newRow("one price per base unit") << qint64(4) << false << Doubles{10, 120} << Doubles{1, 12}
                                                 << Doubles{10, 120} << "10" << "10~120";
        QTest::newRow("a range") << qint64(4) << false << Doubles{8, 10} << Doubles{1, 1} << Doubles{8.5} << "8~10"
                                 << "8.5";
        QTest::newRow("unit rate 0") << qint64(4) << false << Doubles{7} << Doubles{0} << Doubles{} << "7" << "";
        QTest::newRow("purchase, no cost right") << qint64(1) << false << Doubles{8} << Doubles{1} << Doubles{8}
                                                 << "***" << "***";
        QTest::newRow("purchase, cost right") << qint64(1) << true << Doubles{8} << Doubles{1} << Doubles{8} << "8"
                                              << "8";
        QTest::newRow("no SKU, no quantity") << qint64(4) << false << Doubles{} << Doubles{} << Doubles{} << ""
                                             << "";
    }
    void priceTexts() {
        QFETCH(qint64, type);
        QFETCH(bool, viewCost);
        QFETCH(Doubles, dealPrices);
        QFETCH(Doubles, unitRates);
        QFETCH(Doubles, specPrices);
        Firm::data.viewCostPrice = viewCost;
        m_bill->typeId = BillType{type};
        QList<BillGoodsDataSpec> specs;
        for (int i = 0; i < specPrices.size(); ++i)
            specs << spec(i + 1, specPrices[i]);
        CartGoods *line = addLine(501, specs);
        for (int i = 0; i < dealPrices.size(); ++i)
            addSku(line, i + 1, dealPrices[i], 1, 1, CartState::normal, unitRates[i]);
        QTEST(line->cartPrice(), "cartPrice");
        QTEST(line->price(), "price");
    }

    // The price history re-prices normal and return SKUs and the spec entries; gifts stay,
    // returns keep their discount, a null price is 0 and a null discount 1.
    void repriceOneLine() {
        CartGoods *line = addLine(501, {spec(11, 10, 0.9), spec(12, 20, 0.8), spec(13, 30)});
        GoodsSku *normal = addSku(line, 11, 10, 1, 0.9);
        GoodsSku *gift = addSku(line, 11, 10, 1, 1, CartState::gift);
        GoodsSku *returned = addSku(line, 11, 10, -1, 0.7, CartState::returned);
        GoodsSku *nulls = addSku(line, 12, 20, 1, 0.8);
        GoodsSku *noRow = addSku(line, 13, 30, 1, 1);
        testenv::wait(line->setsPriceType(2));
        QCOMPARE(line->levelId, std::optional<qint64>(2));
        const auto query = lastQuery(QStringLiteral("base/price/track"));
        QCOMPARE(query, (QMap<QString, QString>{{"bill_type_id", "4"}, {"goods_id", "501"}, {"tp_id", "0"},
                                                {"tp_level_id", "2"}, {"whse_id", "1"}}));
        QCOMPARE(normal->price, 12.35);
        QCOMPARE(normal->cartPrice, 12.35);
        QCOMPARE(normal->discount(), 0.85);
        QCOMPARE(gift->price, 10.0);
        QCOMPARE(gift->cartPrice, 10.0);
        QCOMPARE(returned->price, 12.35);
        QCOMPARE(returned->discount(), 0.7);
        QCOMPARE(nulls->price, 0.0);
        QCOMPARE(nulls->cartPrice, 0.0);
        QCOMPARE(nulls->discount(), 1.0);
        QCOMPARE(noRow->price, 30.0);
        QCOMPARE(line->specList()[0].price, 12.35);
        QCOMPARE(line->specList()[0].discount, 0.85);
        QCOMPARE(line->specList()[1].price, 0.0);
        QCOMPARE(line->specList()[1].discount, 1.0);
        QCOMPARE(line->specList()[2].price, 30.0);
    }

    // A failed history request leaves the line's prices as they were.
    void failedHistoryKeepsPrices() {
        CartGoods *line = addLine(501, {spec(11, 10)});
        GoodsSku *sku = addSku(line, 11, 10);
        server().addFault({.kind = standin::Fault::Kind::BadGateway, .path = QStringLiteral("base/price/track")});
        testenv::wait(line->setsPriceType(2));
        QCOMPARE(sku->price, 10.0);
    }

    // Every line in order, one request at a time, under one indicator closed at the end.
    void repriceTheBill() {
        m_bill->tp.id = 7;
        for (qint64 goods : {501, 502, 501}) {
            CartGoods *line = addLine(goods, {spec(goods == 501 ? 11 : 21, 1)});
            addSku(line, goods == 501 ? 11 : 21, 1, 2);
        }
        QStringList titles;
        int hidden = 0;
        DialogHooks::showProgressBar = [&titles](ProgressBarRequest bar) {
            titles << QStringLiteral("%1 %2/%3").arg(bar.text).arg(bar.value).arg(bar.maximum);
        };
        DialogHooks::hideProgress = [&hidden] { ++hidden; };
        testenv::wait(m_bill->refreshCartGoodsPrice(2));
        QCOMPARE(titles, (QStringList{"正在刷更新货品价格... 0/3", "正在更新第0行数据... 0/3", "正在更新第1行数据... 1/3",
                                      "正在更新第2行数据... 2/3"}));
        QCOMPARE(hidden, 1);
        QStringList goods;
        for (const auto &request : server().requestsTo(QStringLiteral("base/price/track")))
            goods << request.queryValue(QStringLiteral("goods_id")).value_or(QString());
        QCOMPARE(goods, (QStringList{"501", "502", "501"}));
        QCOMPARE(lastQuery(QStringLiteral("base/price/track")).value("tp_id"), QStringLiteral("7"));
        // 2 × 12.35 × 0.85 = 20.995 is 21 at the cent on each 501 line.
        QCOMPARE(m_bill->cartTotal, 50.0);
    }

    // Typed prices and discounts; a cost adjustment changes only the deal prices.
    void typedPricesAndDiscounts_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("specPrice");
        QTest::addColumn<double>("boxPrice");
        QTest::newRow("sales") << qint64(4) << 12.5 << 12.5 << 12.5;
        QTest::newRow("cost adjustment") << qint64(12) << 10.0 << 10.0 << 60.0;
    }
    void typedPricesAndDiscounts() {
        QFETCH(qint64, type);
        m_bill->typeId = BillType{type};
        CartGoods *line = addLine(501, {spec(11, 10), spec(12, 60, 1, 6)});
        GoodsSku *normal = addSku(line, 11, 10, 1, 0.9);
        GoodsSku *gift = addSku(line, 11, 10, 1, 1, CartState::gift);
        GoodsSku *returned = addSku(line, 11, 10, -1, 0.7, CartState::returned);
        m_bill->promoteTips = QStringLiteral("满减");
        line->updateGoodsPrice(QStringLiteral("12.5"));
        QVERIFY(m_bill->promoteTips.isEmpty());
        QCOMPARE(normal->cartPrice, 12.5);
        QCOMPARE(returned->cartPrice, 12.5);
        QTEST(normal->price, "price");
        QTEST(line->specList()[0].price, "specPrice");
        QCOMPARE(gift->cartPrice, 10.0);

        m_bill->promoteTips = QStringLiteral("满减");
        line->setGoodsDiscount(QStringLiteral("0.8"));
        QCOMPARE(normal->discount(), 0.8);
        QCOMPARE(returned->discount(), 0.7);
        line->setGoodsDiscount(QString());
        QCOMPARE(line->discount, 1.0);
        QCOMPARE(normal->discount(), 1.0);
        QVERIFY(m_bill->promoteTips.isEmpty());
        QCOMPARE(line->getGoodsSkuDiscount(11, 0, 0), 1.0);
        QCOMPARE(line->getGoodsSkuDiscount(12, 0, 0), 1.0);

        line->updateGoodsCartPrice(11, 9.999);
        QCOMPARE(normal->cartPrice, 10.0);
        QCOMPARE(normal->price, 10.0);
        QCOMPARE(line->getSpecPrice(11), 10.0);
        QTEST(line->getSpecPrice(12), "boxPrice");
        line->defPrice = 3;
        QCOMPARE(line->getSpecPrice(99), 3.0);
        line->setCartState(CartState::gift);
        QCOMPARE(line->getSpecPrice(11), 0.0);
    }

    void writeOffNeedsAPartner() {
        m_bill->typeId = BillType::Receipt;
        testenv::wait(m_bill->refreshWriteOffBill());
        QCOMPARE(m_dialogs->toasts, QStringList{"请先选择客户"});
        QVERIFY(server().requestsTo(QStringLiteral("report/account/bill")).isEmpty());
    }

    // A draft receipt shows its saved write-off on the open bill it wrote off.
    void draftShowsItsWriteOff() {
        m_bill->typeId = BillType::Receipt;
        m_bill->tp.id = 7;
        BillInfoDataWriteOff saved;
        saved.writeBillId = 301;
        saved.writeMoney = 40;
        BillInfoDataWriteOff gone;
        gone.writeBillId = 999;
        gone.writeMoney = 5;
        m_bill->writeOff = {saved, gone};
        int published = 0;
        StateNotify::inst().listen(QStringLiteral("refreshWriteOffBill"), this, [&published](const QVariant &) { ++published; });
        testenv::wait(m_bill->refreshWriteOffBill());
        StateNotify::inst().cancel(QStringLiteral("refreshWriteOffBill"), this);
        QCOMPARE(published, 1);
        QCOMPARE(lastQuery(QStringLiteral("report/account/bill")),
                 (QMap<QString, QString>{{"tp_id", "7"}, {"cash_or_pay", "0"}}));
        QCOMPARE(m_bill->writeOffBills.size(), 2);
        const TpAcntBillData &first = m_bill->writeOffBills.first();
        QCOMPARE(first.id, std::optional<qint64>(301));
        QCOMPARE(first.writeMoney, 40.0);
        QCOMPARE(first.unTotal, 0.0);
        QVERIFY(first.select);
        QCOMPARE(m_bill->writeOffBills.last().writeMoney, 0.0);
        QVERIFY(!m_bill->writeOffBills.last().select);
        QCOMPARE(m_dialogs->toasts, QStringList{"正在加载待核销单据信息..."});
        QVERIFY(!m_dialogs->current);
    }

    // A payment asks for the supplier side, with the times in the service's text.
    void paymentSendsItsSideAndTimes() {
        m_bill->typeId = BillType::Payment;
        m_bill->tp.id = 7;
        const QDateTime start(QDate(2026, 12, 1), QTime(0, 0));
        const QDateTime end(QDate(2026, 12, 31), QTime(23, 59, 59, 999));
        testenv::wait(m_bill->refreshWriteOffBill(start, end));
        const auto query = lastQuery(QStringLiteral("report/account/bill"));
        QCOMPARE(query.value("cash_or_pay"), QStringLiteral("1"));
        QCOMPARE(query.value("start_time"), QStringLiteral("2026-12-01 00:00:00.000"));
        QCOMPARE(query.value("end_time"), QStringLiteral("2026-12-31 23:59:59.999"));
        QCOMPARE(m_bill->writeOffBills.size(), 1);
        QCOMPARE(m_bill->writeOffBills.first().code, std::optional<QString>("JH-401"));
    }

    // A posted receipt shows what it wrote off, without asking the service.
    void postedShowsWhatItWroteOff() {
        m_bill->typeId = BillType::Receipt;
        m_bill->tp.id = 7;
        m_bill->status = 1;
        BillInfoDataWriteOff entry;
        entry.id = 301;
        entry.code = QStringLiteral("XS-301");
        entry.finalTotal = 100;
        entry.cashMoney = 60;
        entry.writeMoney = 40;
        m_bill->writeOff = {entry};
        testenv::wait(m_bill->refreshWriteOffBill());
        QVERIFY(server().requestsTo(QStringLiteral("report/account/bill")).isEmpty());
        QCOMPARE(m_bill->writeOffBills.size(), 1);
        QCOMPARE(m_bill->writeOffBills.first().writeMoney, 40.0);
        QCOMPARE(m_bill->writeOffBills.first().unTotal, 0.0);
        QVERIFY(!m_bill->writeOffBills.first().select);
    }

    void writerOfABill() {
        QCOMPARE(testenv::wait(BM::getWriteOffBillCode(301)), QStringLiteral("SK-9001"));
        QCOMPARE(lastQuery(QStringLiteral("bill/search_write_off")), (QMap<QString, QString>{{"bill_id", "301"}}));
        QCOMPARE(testenv::wait(BM::getWriteOffBillCode(302)), QString());
        server().addFault({.kind = standin::Fault::Kind::BadGateway, .path = QStringLiteral("bill/search_write_off")});
        QCOMPARE(testenv::wait(BM::getWriteOffBillCode(301)), QString());
    }

    // The bill closed while its open bills are on their way is left alone.
    void billGoneDuringLoad() {
        m_bill->typeId = BillType::Receipt;
        m_bill->tp.id = 7;
        auto task = m_bill->refreshWriteOffBill();
        m_bill.reset();
        testenv::wait(std::move(task));
        QVERIFY(!m_dialogs->current);
    }
};

QTEST_GUILESS_MAIN(TstBillPrices)

#include "tst_bill_prices.moc"

} // namespace tst_bill_prices
