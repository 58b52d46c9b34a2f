// The money of a bill: the recomputation of lines and bill, the rounding of the deal total,
// reductions and target totals spread over the lines, bill discounts and the spread of a
// receipt over open bills. Every expected value is an exact decimal at two places.
#include "model/bill/bill_model.h"
#include "model/bill/bill_model_total.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "util/firm_format.h"

#include <QScopeGuard>
#include <QtTest>
#include <random>

namespace tst_bill_totals {

using Doubles = QList<double>;

namespace {
struct SkuSpec {
    double qty = 1;
    double price = 0;
    double cartPrice = 0;
    double discount = 1;
    double round = 0;
    double unitRate = 1;
    qint64 state = CartState::normal;
};
} // namespace

class TstBillTotals : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    CartGoods *addLine(const QList<SkuSpec> &skus, bool expand = false) {
        auto *line = new CartGoods(m_bill.get());
        line->expand = expand;
        for (const SkuSpec &s : skus) {
            auto sku = std::make_shared<GoodsSku>(line);
            sku->idMap[SkuKey::spec] = line->itemList.size() + 1;
            sku->price = s.price;
            sku->cartPrice = s.cartPrice;
            sku->setDiscount(s.discount);
            sku->round = s.round;
            sku->unitRate = s.unitRate;
            sku->setQty(s.qty);
            sku->setCartState(s.state);
            line->itemList.append(sku);
        }
        m_bill->cartGoodsList.append(line);
        return line;
    }
    // One SKU per amount: quantity 1 at that price.
    void addPricedLines(const Doubles &amounts) {
        for (double a : amounts)
            addLine({{.qty = 1, .price = a, .cartPrice = a}});
    }
    Doubles skuRounds() const {
        Doubles out;
        for (CartGoods *line : m_bill->cartGoodsList)
            for (const auto &sku : line->itemList)
                out << sku->round;
        return out;
    }
    void paid(double money) {
        m_bill->cash.findAddItem(QStringLiteral("1001"), 0, {.money = money, .name = QStringLiteral("现金")});
        m_bill->cash.refreshMoney();
    }
    double reductionLine() const {
        for (const auto &item : m_bill->expenses.itemList)
            if (item->code == QLatin1String("640300"))
                return item->money;
        return qQNaN();
    }
    bool hasReductionLine() const { return !qIsNaN(reductionLine()); }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
    }
    void cleanupTestCase() {
        m_bill.reset();
        firmFormat() = FirmFormat{};
        Firm::reset();
        m_prefs.reset();
    }
    void init() {
        firmFormat() = FirmFormat{};
        firmFormat().decimalQty = 2;
        firmFormat().decimalPrice = 2;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalDiscount = 2;
        Firm::config = FirmDataConfig{};
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Sale;
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset();
    }

    // One SKU recomputed: its amounts, the line's discount, a zero unit rate.
    void lineTotals_data() {
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("cartPrice");
        QTest::addColumn<double>("discount");
        QTest::addColumn<double>("round");
        QTest::addColumn<double>("unitRate");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("cartTotal");
        QTest::addColumn<double>("lineDiscount");
        QTest::addColumn<double>("lineQty");
        QTest::newRow("discount and reduction") << 3.0 << 10.0 << 9.0 << 0.9 << 0.3 << 1.0 << 30.0 << 24.0 << 0.81 << 3.0;
        QTest::newRow("unit rate 0") << 2.0 << 5.0 << 5.0 << 1.0 << 0.5 << 0.0 << 0.0 << -0.5 << 1.0 << 0.0;
        QTest::newRow("half cent up") << 2.5 << 0.41 << 0.41 << 1.0 << 0.0 << 1.0 << 1.03 << 1.03 << 1.0 << 2.5;
        QTest::newRow("box of 12") << 2.0 << 120.0 << 120.0 << 1.0 << 0.0 << 12.0 << 240.0 << 240.0 << 1.0 << 24.0;
    }
    void lineTotals() {
        QFETCH(double, qty);
        QFETCH(double, price);
        QFETCH(double, cartPrice);
        QFETCH(double, discount);
        QFETCH(double, round);
        QFETCH(double, unitRate);
        CartGoods *line = addLine({{qty, price, cartPrice, discount, round, unitRate}});
        m_bill->refreshTotal();
        const GoodsSku &sku = *line->itemList.first();
        QTEST(sku.total, "total");
        QTEST(sku.cartTotal, "cartTotal");
        QTEST(line->discount, "lineDiscount");
        QTEST(line->qty, "lineQty");
        if (unitRate == 0) {
            QCOMPARE(sku.price, 0.0);
            QCOMPARE(sku.cartPrice, 0.0);
        }
        QCOMPARE(m_bill->cartTotal, sku.cartTotal);
        QCOMPARE(m_bill->finalTotal, sku.cartTotal);
    }

    // Custom texts are summed exactly as numbers in the "." form the program stores under every
    // currency style; a text in no "." form (stored before) is read in the firm's notation;
    // masked or unreadable ones count 0.
    void customSums_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<double>("sum");
        for (int style : {0, 3, 4}) {
            QTest::addRow("style %d stored form", style) << style << QStringList{"1.1", "***", "2.2"} << 3.3;
            QTest::addRow("style %d exact", style) << style << QStringList{"0.1", "0.2", "-0.3"} << 0.0;
            QTest::addRow("style %d no number", style) << style << QStringList{"abc", "1e", "12a"} << 0.0;
        }
        QTest::newRow("style 3 thousands, not a decimal") << 3 << QStringList{"1.5", "1.234,5", "0,8"} << 1236.8;
        QTest::newRow("style 4 typed before") << 4 << QStringList{"0,8", "1 234,5", "2"} << 1237.3;
        QTest::newRow("style 0, no decimal comma") << 0 << QStringList{"1234.5", "0,8", "1"} << 1235.5;
    }
    void customSums() {
        QFETCH(int, style);
        QFETCH(QStringList, texts);
        QFETCH(double, sum);
        firmFormat().currencyStyle = style;
        const auto restore = qScopeGuard([] { firmFormat().currencyStyle = 0; });
        CartGoods *line = addLine({{.qty = 1}, {.qty = 1}, {.qty = 1}});
        for (int i = 0; i < 3; ++i)
            line->itemList[i]->custom1 = texts[i];
        line->itemList[2]->custom2 = QStringLiteral("abc");
        m_bill->refreshTotal();
        QCOMPARE(line->sumCustom1, sum);
        QCOMPARE(m_bill->sumCustom1, sum);
        QCOMPARE(m_bill->sumCustom2, 0.0);
    }

    // A receipt sums its cash lines and leaves the debt alone.
    void receiptSumsCash() {
        m_bill->typeId = BillType::Receipt;
        m_bill->setBillDebt(7);
        m_bill->cash.findAddItem(QStringLiteral("1001"), 0, {.money = 100.0});
        m_bill->cash.findAddItem(QStringLiteral("1002"), 0, {.money = 50.0});
        m_bill->cash.refreshMoney();
        m_bill->refreshTotal();
        QCOMPARE(m_bill->sumTotal, 150.0);
        QCOMPARE(m_bill->cartTotal, 150.0);
        QCOMPARE(m_bill->finalTotal, 150.0);
        QCOMPARE(m_bill->round, 0.0);
        QCOMPARE(m_bill->discountTotal, 0.0);
        QCOMPARE(m_bill->billDebt(), 7.0);
    }

    void debt_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("paidMoney");
        QTest::addColumn<double>("order");
        QTest::addColumn<double>("writtenOff");
        QTest::addColumn<double>("debt");
        QTest::newRow("sales return, unpaid") << qint64(5) << 80.0 << 0.0 << 0.0 << 0.0 << -80.0;
        QTest::newRow("sales, unpaid") << qint64(4) << 80.0 << 0.0 << 0.0 << 0.0 << 80.0;
        QTest::newRow("sales, paid, advance and written off") << qint64(4) << 100.0 << 50.0 << 20.0 << 10.0 << 20.0;
    }
    void debt() {
        QFETCH(qint64, type);
        QFETCH(double, due);
        QFETCH(double, paidMoney);
        QFETCH(double, order);
        QFETCH(double, writtenOff);
        m_bill->typeId = BillType{type};
        addPricedLines({due});
        if (paidMoney > 0)
            paid(paidMoney);
        m_bill->orderMoney = order;
        m_bill->otherWriteMoney = writtenOff;
        m_bill->refreshTotal();
        QTEST(m_bill->billDebt(), "debt");
    }

    // Finished goods of a production bill are summed apart and kept out of the amounts.
    void productionKeepsExpandApart() {
        m_bill->typeId = BillType::Production;
        addLine({{.qty = 5, .price = 100, .cartPrice = 100}}, true);
        addLine({{.qty = 3, .price = 100, .cartPrice = 100}});
        m_bill->refreshTotal();
        QCOMPARE(m_bill->cartTotal, 300.0);
        QCOMPARE(m_bill->finalTotal, 300.0);
        QCOMPARE(m_bill->sumQty, 3.0);
        QCOMPARE(m_bill->expandCartTotal, 500.0);
        QCOMPARE(m_bill->expandQty, 5.0);
        QCOMPARE(m_bill->billDebt(), 300.0);
    }

    // Lines of one to three SKUs edited at random, one line at a time (quantity, prices, discount,
    // round, unit rate, a custom figure, a returned SKU, a new line): after each edit the line's
    // own recompute gives the bill exactly the figures of a recompute of the whole, for a sale
    // with automatic rounding, a purchase and a production bill with its finished goods.
    void oneLineRecomputeIsTheWhole_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("billRound");
        QTest::newRow("sale, rounded to the yuan") << qint64(4) << qint64(3);
        QTest::newRow("purchase") << qint64(1) << qint64(0);
        QTest::newRow("production") << qint64(11) << qint64(0);
    }
    void oneLineRecomputeIsTheWhole() {
        QFETCH(qint64, type);
        QFETCH(qint64, billRound);
        m_bill->typeId = BillType{type};
        Firm::config->billRound = billRound;
        std::mt19937 random(quint32(20240601 + type));
        const auto pick = [&random](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
        const auto money = [&pick] { return pick(100000) / 100.0; };
        const auto newLine = [&] {
            QList<SkuSpec> skus;
            for (int i = 0, n = 1 + pick(3); i < n; ++i)
                skus << SkuSpec{.qty = pick(41) / 2.0, .price = money(), .cartPrice = money()};
            addLine(skus, type == 11 && pick(3) == 0);
        };
        for (int i = 0; i < 40; ++i)
            newLine();
        paid(50);
        m_bill->refreshTotal();
        using Figures = QList<double>;
        const auto figures = [this] {
            const BM &b = *m_bill;
            return Figures{b.sumQty, b.sumSpecQty, b.sumTotal, b.cartTotal, b.discountTotal, b.expandQty,
                           b.expandCartTotal, b.round, b.cartPriceTotal, b.sumCustom1, b.sumCustom2, b.sumCustom3,
                           b.finalTotal, b.autoBillRound, b.billDebt()};
        };
        for (int edit = 0; edit < 300; ++edit) {
            const bool added = pick(20) == 0; // a new line is the line of its edit
            if (added)
                newLine();
            CartGoods *line = added || pick(8) == 0 ? m_bill->cartGoodsList.last()
                                                    : m_bill->cartGoodsList[pick(int(m_bill->cartGoodsList.size()))];
            GoodsSku &sku = *line->itemList[pick(int(line->itemList.size()))];
            switch (pick(8)) {
            case 0: sku.setQty(pick(81) / 4.0 - 5); break;
            case 1: sku.cartPrice = money(); break;
            case 2: sku.price = money(); break;
            case 3: sku.setDiscount(QList<double>{1, 0.9, 0.85, 0.333}[pick(4)]); break;
            case 4: sku.round = pick(100) / 100.0; break;
            case 5: sku.unitRate = QList<double>{1, 12, 0.5, 0}[pick(4)]; break;
            case 6: sku.custom1 = QList<QString>{QStringLiteral("1.25"), QStringLiteral("***"), QString()}[pick(3)]; break;
            default: sku.setCartState(pick(2) ? CartState::normal : CartState::returned); break;
            }
            BillTotals::refreshAfter(*m_bill, *line);
            const Figures after = figures();
            const QString tips = m_bill->discountTips;
            m_bill->refreshTotal();
            QCOMPARE(after, figures());
            QCOMPARE(tips, m_bill->discountTips);
        }
    }

    void discountTips() {
        firmFormat().zeroPadding = true;
        addPricedLines({100});
        m_bill->refreshTotal();
        QCOMPARE(m_bill->discountTips, QString());
        m_bill->cartGoodsList.first()->itemList.first()->cartPrice = 90;
        m_bill->refreshTotal();
        QCOMPARE(m_bill->discountTips, QStringLiteral("共:10.00"));
        QCOMPARE(m_bill->discountTotal, -10.0);
    }

    // Rounding of the deal total, automatic (sales, "bill_round") or by hand, on the exact total.
    void rounding_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("billRound"); // 0: by hand with the power below
        QTest::addColumn<int>("power");
        QTest::addColumn<qint64>("roundType");
        QTest::addColumn<double>("deal");
        QTest::addColumn<double>("line"); // NaN: no reduction line
        QTest::addColumn<double>("due");
        const double none = qQNaN();
        QTest::newRow("sales to 1: 123.45") << qint64(4) << qint64(3) << 0 << qint64(0) << 123.45 << 0.45 << 123.0;
        QTest::newRow("sales to 1: 123.55") << qint64(4) << qint64(3) << 0 << qint64(0) << 123.55 << -0.45 << 124.0;
        QTest::newRow("purchase to 1, down") << qint64(1) << qint64(0) << 0 << qint64(1) << 99.6 << -0.6 << 99.0;
        QTest::newRow("purchase to 1, nearest") << qint64(1) << qint64(0) << 0 << qint64(0) << 99.6 << 0.4 << 100.0;
        QTest::newRow("0.29 down to 0.01") << qint64(4) << qint64(0) << 2 << qint64(1) << 0.29 << none << 0.29;
        QTest::newRow("0.07 up to 0.01") << qint64(4) << qint64(0) << 2 << qint64(2) << 0.07 << none << 0.07;
        QTest::newRow("300 up to 100") << qint64(4) << qint64(0) << -2 << qint64(2) << 300.0 << none << 300.0;
        QTest::newRow("sales to 100, up") << qint64(4) << qint64(5) << 0 << qint64(2) << 301.0 << -99.0 << 400.0;
        QTest::newRow("negative, down to 1") << qint64(4) << qint64(3) << 0 << qint64(1) << -10.4 << 0.6 << -11.0;
    }
    void rounding() {
        QFETCH(qint64, type);
        QFETCH(qint64, billRound);
        QFETCH(int, power);
        QFETCH(qint64, roundType);
        QFETCH(double, deal);
        QFETCH(double, line);
        m_bill->typeId = BillType{type};
        Firm::config->billRound = billRound;
        Firm::config->roundType = roundType;
        addPricedLines({deal});
        m_bill->refreshTotal();
        if (billRound == 0) {
            m_bill->appendAutoBillRound(power);
            m_bill->refreshTotal();
        }
        if (qIsNaN(line))
            QVERIFY(!hasReductionLine());
        else
            QCOMPARE(reductionLine(), line);
        QTEST(m_bill->finalTotal, "due");
    }

    // A rounding that is no longer needed leaves its line at 0; cancelling removes every one.
    void roundingFollowsTheDealTotal() {
        Firm::config->billRound = 3;
        addPricedLines({10.4});
        m_bill->refreshTotal();
        QCOMPARE(reductionLine(), 0.4);
        QCOMPARE(m_bill->finalTotal, 10.0);
        m_bill->cartGoodsList.first()->itemList.first()->cartPrice = 21;
        m_bill->refreshTotal();
        QCOMPARE(reductionLine(), 0.0);
        QCOMPARE(m_bill->finalTotal, 21.0);
        m_bill->expenses.findAddItem(QStringLiteral("640300"), 0, {.linkId = 5, .money = 1.0});
        m_bill->cancelAutoBillRound();
        QVERIFY(!hasReductionLine());
        QCOMPARE(m_bill->autoBillRound, 0.0);
    }

    // A reduction spread over the SKUs adds up to exactly what was typed.
    void reduction_data() {
        QTest::addColumn<QList<Doubles>>("lines"); // SKU prices (quantity 1) per line
        QTest::addColumn<double>("reduction");
        QTest::addColumn<Doubles>("rounds");
        QTest::newRow("30, 30, 40") << QList<Doubles>{{30}, {30}, {40}} << 10.0 << Doubles{3, 3, 4};
        QTest::newRow("10, 10, 10") << QList<Doubles>{{10}, {10}, {10}} << 10.0 << Doubles{3.33, 3.33, 3.34};
        QTest::newRow("totals 0, one line of 3 SKUs") << QList<Doubles>{{0, 0, 0}} << 10.0 << Doubles{3.33, 3.33, 3.34};
        QTest::newRow("totals 0, two lines") << QList<Doubles>{{0}, {0, 0}} << 1.0 << Doubles{0.33, 0.33, 0.34};
    }
    void reduction() {
        QFETCH(QList<Doubles>, lines);
        QFETCH(double, reduction);
        for (const Doubles &prices : lines) {
            QList<SkuSpec> skus;
            for (double p : prices)
                skus << SkuSpec{.qty = 1, .price = p, .cartPrice = p};
            addLine(skus);
        }
        m_bill->promoteTips = QStringLiteral("满减");
        m_bill->refreshTotal();
        const double before = m_bill->sumTotal;
        m_bill->setBillRound(0, reduction, 0);
        QCOMPARE(m_bill->allocMode, qint64(0));
        QTEST(skuRounds(), "rounds");
        QVERIFY(m_bill->promoteTips.isEmpty());
        m_bill->refreshTotal();
        QCOMPARE(m_bill->round, reduction);
        QCOMPARE(m_bill->cartTotal, before - reduction);
    }

    // A typed deal total is reached exactly through the deal prices.
    void targetTotal_data() {
        QTest::addColumn<Doubles>("deals");  // one SKU per line at quantity `qtys`
        QTest::addColumn<Doubles>("qtys");
        QTest::addColumn<double>("target");
        QTest::addColumn<Doubles>("lineTotals");
        QTest::newRow("90 over 60, 40") << Doubles{60, 40} << Doubles{1, 1} << 90.0 << Doubles{54, 36};
        QTest::newRow("both 0: by quantity") << Doubles{0, 0} << Doubles{1, 3} << 100.0 << Doubles{25, 75};
        QTest::newRow("100 over three equal") << Doubles{10, 10, 10} << Doubles{1, 1, 1} << 100.0
                                              << Doubles{33.33, 33.33, 33.34};
    }
    void targetTotal() {
        QFETCH(Doubles, deals);
        QFETCH(Doubles, qtys);
        QFETCH(double, target);
        for (int i = 0; i < deals.size(); ++i)
            addLine({{.qty = qtys[i], .price = deals[i], .cartPrice = deals[i]}});
        m_bill->refreshTotal();
        m_bill->setBillRound(1, 0, target);
        m_bill->refreshTotal();
        Doubles got;
        for (CartGoods *line : m_bill->cartGoodsList)
            got << line->cartTotal;
        QTEST(got, "lineTotals");
        QCOMPARE(m_bill->cartTotal, target);
    }

    // A typed SKU total: the deal price is cut and the cut goes into the reduction.
    void skuTotalTyped() {
        CartGoods *line = addLine({{.qty = 3, .price = 5, .cartPrice = 5}});
        GoodsSku &sku = *line->itemList.first();
        sku.updateTotal(false, 10);
        QCOMPARE(sku.cartPrice, 3.33);
        QCOMPARE(sku.round, -0.01);
        QCOMPARE(sku.price, 5.0);
        m_bill->refreshTotal();
        QCOMPARE(sku.cartTotal, 10.0);
        sku.updateTotal(true, 12);
        QCOMPARE(sku.price, 4.0);
        // No quantity: only the deal total is taken.
        sku.setQty(0);
        sku.updateTotal(false, 7);
        QCOMPARE(sku.cartTotal, 7.0);
        QCOMPARE(sku.cartPrice, 4.0);
    }

    void billDiscount() {
        CartGoods *line = addLine({{.qty = 1, .price = 10, .cartPrice = 10, .discount = 0.9},
                                   {.qty = 1, .price = 10, .cartPrice = 10, .discount = 0.95, .state = CartState::gift},
                                   {.qty = -1, .price = 10, .cartPrice = 10, .discount = 0.7, .state = CartState::returned}});
        m_bill->promoteTips = QStringLiteral("满减");
        m_bill->setBillDiscount(0.8);
        QCOMPARE(m_bill->discount, 0.8);
        QCOMPARE(line->discount, 0.8);
        QCOMPARE(line->itemList[0]->discount(), 0.8);
        QCOMPARE(line->itemList[1]->discount(), 0.95); // gifts and returns keep theirs
        QCOMPARE(line->itemList[2]->discount(), 0.7);
        QVERIFY(m_bill->promoteTips.isEmpty());
        // Restoring the prices undoes typed deal prices.
        line->itemList[0]->cartPrice = 7;
        m_bill->restoreGoodsPrice();
        QCOMPARE(line->itemList[0]->cartPrice, 10.0);
    }

    void costs() {
        CartGoods *line = addLine({{.qty = 3, .unitRate = 1}, {.qty = 1, .unitRate = 6}});
        line->itemList[0]->billCostPrice = 2.5;
        line->itemList[1]->billCostPrice = 12;
        GoodsBatch *batch = line->itemList[1]->findAddBatch(QStringLiteral("B1"), {.qty = 2.0});
        batch->price = 13;
        m_bill->refreshTotal();
        QCOMPARE(line->itemList[0]->costTotal(), 7.5);
        QCOMPARE(line->itemList[1]->costTotal(), 26.0);
        QCOMPARE(line->costTotal(), 7.5 + 26 * 6);
        QCOMPARE(line->qty, 15.0);
        QCOMPARE(line->costPrice(), 10.9);
    }

    void preferential() {
        m_bill->expenses.findAddItem(QStringLiteral("640300"), 0, {.money = 5.0});
        QCOMPARE(m_bill->getPreferential(), 0.0);
        m_bill->typeId = BillType::Receipt;
        QCOMPARE(m_bill->getPreferential(), 5.0);
        m_bill->setPreferential(8);
        QCOMPARE(m_bill->getPreferential(), 8.0);
        QCOMPARE(m_bill->expenses.itemList.size(), 1);
    }

    // Paid plus reduction over the open bills: returns first, then in order until it runs out.
    void allocation_data() {
        QTest::addColumn<double>("paidMoney");
        QTest::addColumn<double>("reductionMoney");
        QTest::addColumn<Doubles>("open"); // final totals, nothing paid
        QTest::addColumn<Doubles>("written");
        QTest::newRow("100 over 80, -30, 60") << 100.0 << 0.0 << Doubles{80, -30, 60} << Doubles{80, -30, 50};
        QTest::newRow("only a reduction") << 0.0 << 10.0 << Doubles{80} << Doubles{0};
        QTest::newRow("50 + 5 over 100") << 50.0 << 5.0 << Doubles{100} << Doubles{55};
        QTest::newRow("cents stay exact") << 0.3 << 0.0 << Doubles{0.1, 0.1, 0.1, 0.1} << Doubles{0.1, 0.1, 0.1, 0};
    }
    void allocation() {
        QFETCH(double, paidMoney);
        QFETCH(double, reductionMoney);
        QFETCH(Doubles, open);
        m_bill->typeId = BillType::Receipt;
        paid(paidMoney);
        m_bill->expenses.findAddItem(QStringLiteral("640300"), 0, {.money = reductionMoney});
        for (double total : open) {
            TpAcntBillData bill;
            bill.finalTotal = total;
            bill.writeMoney = 1;
            bill.select = true;
            m_bill->writeOffBills << bill;
        }
        m_bill->autoAllocWriteTotal();
        Doubles got;
        for (const TpAcntBillData &bill : m_bill->writeOffBills) {
            got << bill.writeMoney;
            QVERIFY(!bill.select);
        }
        QTEST(got, "written");
    }

    void openAmountCountsTheAdvance() {
        m_bill->typeId = BillType::Receipt;
        paid(200);
        TpAcntBillData bill;
        bill.finalTotal = 100;
        bill.cashMoney = 30;
        bill.orderMoney = 20;
        m_bill->writeOffBills << bill;
        m_bill->autoAllocWriteTotal();
        QCOMPARE(m_bill->writeOffBills.first().writeMoney, 90.0);
    }
};

QTEST_GUILESS_MAIN(TstBillTotals)

#include "tst_bill_totals.moc"

} // namespace tst_bill_totals
