// The headless sides of the business dialogs: the linked fields of the whole-bill discount,
// the groups and working choice of the bill-type pickers, and the desktop block chooser's
// list, which must leave the session's blocks alone until its result is saved.
#include "model/bill/bill_model.h"
#include "model/bill/bill_type_choice.h"
#include "model/home/block_choice.h"
#include "model/core_wiring.h"
#include "model/home/dashboard_blocks.h"
#include "model/bill/discount_calculator.h"
#include "model/config/firm.h"
#include "test_env.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_business_choices {

namespace {
BlockData chooserBlock(qint64 id, std::optional<qint64> sortId, qint64 index) {
    BlockData b;
    b.id = id;
    b.sortId = sortId;
    b.index = index;
    b.title = QStringLiteral("块%1").arg(id);
    return b;
}
QList<qint64> chooserIds(const QList<BlockData> &list) {
    QList<qint64> out;
    for (const BlockData &b : list)
        out << b.id.value_or(-1);
    return out;
}
QList<std::optional<qint64>> chooserSorts(const QList<BlockData> &list) {
    QList<std::optional<qint64>> out;
    for (const BlockData &b : list)
        out << b.sortId;
    return out;
}
BillConfigData billType(qint64 id, const QString &cls, const QString &name) {
    BillConfigData c;
    c.typeId = BillType{id};
    c.className = cls;
    c.typeName = name;
    return c;
}
} // namespace

class TstBusinessChoices : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { wireCore(); }
    void init() {
        firmFormat() = FirmFormat{};
        firmFormat().zeroPadding = true;
        firmFormat().decimalTotal = 2;
        firmFormat().decimalDiscount = 2;
    }
    void cleanupTestCase() {
        firmFormat() = FirmFormat{};
        Firm::reset();
    }

    // Steps: r rate, d reduction, f final amount, k kind; each with its text.
    void discountLinks_data() {
        QTest::addColumn<double>("sum");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("reduction");
        QTest::addColumn<QString>("final");
        QTest::addColumn<QVariantList>("result"); // discount, round, cart_total, calc_type
        const QStringList base{"r0.8", "d5"};
        QTest::newRow("rate 0.8") << 100.0 << 0 << QStringList{"r0.8"} << "0.8" << "0.00" << "80.00"
                                  << QVariantList{0.8, 0.0, 80.0, 0};
        QTest::newRow("then reduction 5") << 100.0 << 0 << base << "0.8" << "5" << "75.00"
                                          << QVariantList{0.8, 5.0, 75.0, 0};
        QTest::newRow("final 70 spread as reduction") << 100.0 << 0 << (base + QStringList{"f70"}) << "0.8"
                                                      << "10.00" << "70" << QVariantList{0.8, 10.0, 70.0, 0};
        QTest::newRow("final 70 by unit price") << 100.0 << 1 << (base + QStringList{"f70"}) << "0.8" << "5"
                                                << "70" << QVariantList{0.8, 5.0, 70.0, 1};
        QTest::newRow("switch to unit price: final again") << 100.0 << 0 << (base + QStringList{"f70", "k1"})
                                                           << "0.8" << "10.00" << "70.00"
                                                           << QVariantList{0.8, 10.0, 70.0, 1};
        QTest::newRow("switch to reduction: reduction again") << 100.0 << 1 << (base + QStringList{"f70", "k0"})
                                                              << "0.8" << "10.00" << "70" << QVariantList{0.8, 10.0, 70.0, 0};
        QTest::newRow("tap the chosen kind recomputes") << 100.0 << 1 << (base + QStringList{"f72", "k1"})
                                                        << "0.8" << "5" << "75.00" << QVariantList{0.8, 5.0, 75.0, 1};
        QTest::newRow("cleared rate is 1") << 100.0 << 0 << (base + QStringList{"r"}) << "1" << "5" << "95.00"
                                           << QVariantList{1.0, 5.0, 95.0, 0};
        QTest::newRow("unreadable reduction is 0") << 100.0 << 0 << QStringList{"d-"} << "1.00" << "-" << "100.00"
                                                   << QVariantList{1.0, 0.0, 100.0, 0};
        QTest::newRow("negative reduction accepted") << 100.0 << 0 << QStringList{"d-3"} << "1.00" << "-3"
                                                     << "103.00" << QVariantList{1.0, -3.0, 103.0, 0};
        // 2.05 × 0.5 = 1.025 exactly; as binary reals it rounds down to 1.02.
        QTest::newRow("half a cent rounds away from zero") << 2.05 << 0 << QStringList{"r0.5"} << "0.5" << "0.00"
                                                           << "1.03" << QVariantList{0.5, 0.0, 1.03, 0};
    }
    void discountLinks() {
        QFETCH(double, sum);
        QFETCH(int, kind);
        QFETCH(QStringList, steps);
        DiscountOpening o;
        o.sumTotal = sum;
        o.rate = 1;
        o.finalAmount = sum;
        o.kind = kind;
        DiscountCalculator c(o);
        QCOMPARE(c.sumText(), QString::number(sum, 'f', 2));
        for (const QString &s : std::as_const(steps)) {
            const QString t = s.mid(1);
            switch (s.at(0).toLatin1()) {
            case 'r': c.setRateText(t); break;
            case 'd': c.setReductionText(t); break;
            case 'f': c.setFinalText(t); break;
            case 'k': c.chooseKind(t.toInt()); break;
            }
        }
        QTEST(c.rateText(), "rate");
        QTEST(c.reductionText(), "reduction");
        QTEST(c.finalText(), "final");
        QFETCH(QVariantList, result);
        const QVariantMap r = c.result();
        QCOMPARE(r.value("discount").toDouble(), result[0].toDouble());
        QCOMPARE(r.value("round").toDouble(), result[1].toDouble());
        QCOMPARE(r.value("cart_total").toDouble(), result[2].toDouble());
        QCOMPARE(r.value("calc_type").toInt(), result[3].toInt());
        QCOMPARE(r.keys(), (QStringList{"calc_type", "cart_total", "discount", "round"}));
    }

    // A firm without amount decimals still sees and keeps a rate of 0.85.
    void discountRateKeepsItsDecimals() {
        firmFormat().decimalTotal = 0;
        DiscountOpening o{.sumTotal = 200, .rate = 0.85, .reduction = 0, .finalAmount = 170, .kind = 0};
        DiscountCalculator c(o);
        QCOMPARE(c.rateText(), QStringLiteral("0.85"));
        QCOMPARE(c.finalText(), QStringLiteral("170"));
        const QVariantMap r = c.result();
        QCOMPARE(r.value("discount").toDouble(), 0.85);
        QCOMPARE(r.value("cart_total").toDouble(), 170.0);
        // An unedited field gives the bill's own value even where it shows fewer places.
        DiscountCalculator odd(DiscountOpening{.sumTotal = 10, .rate = 1, .reduction = 0.4, .finalAmount = 9.6});
        QCOMPARE(odd.reductionText(), QStringLiteral("0"));
        QCOMPARE(odd.result().value("round").toDouble(), 0.4);
    }

    void discountOpensFromTheBill() {
        BM *bm = BM::newBill();
        bm->sumTotal = 120;
        bm->cartPriceTotal = 110;
        bm->round = 2.5;
        bm->cartTotal = 96.3;
        bm->discount = 0.9;
        bm->allocMode = 1;
        const DiscountOpening o = DiscountCalculator::openingOf(*bm);
        QCOMPARE(o.reduction, 12.5);
        QCOMPARE(o.finalAmount, 96.3);
        QCOMPARE(o.rate, 0.9);
        QCOMPARE(o.kind, 1);
        delete bm;
    }

    void billTypeWorkingChoice_data() {
        QTest::addColumn<QList<qint64>>("given");
        QTest::addColumn<QList<qint64>>("taps");
        QTest::addColumn<QList<qint64>>("chosen");
        QTest::newRow("sales off, purchase on") << QList<qint64>{4} << QList<qint64>{4, 1} << QList<qint64>{1};
        QTest::newRow("appended in tap order") << QList<qint64>{4} << QList<qint64>{2, 1} << QList<qint64>{4, 2, 1};
        QTest::newRow("twice is off") << QList<qint64>{} << QList<qint64>{5, 5} << QList<qint64>{};
    }
    void billTypeWorkingChoice() {
        QFETCH(QList<qint64>, given);
        QFETCH(QList<qint64>, taps);
        const QList<qint64> caller = given;
        BillTypeChoice c(given);
        for (qint64 t : std::as_const(taps))
            c.tap(t);
        // (an emptied list is compared as a fresh one: Qt 6.4 compares its buffer with null)
        QTEST(c.ids().isEmpty() ? QList<qint64>() : c.ids(), "chosen");
        QCOMPARE(given, caller);
    }

    void billTypeGroups() {
        BillTypeChoice::ConfigMap m;
        m.insert(0, billType(0, "其他", "期初"));
        m.insert(1, billType(1, "采购", "进货单"));
        m.insert(4, billType(4, "销售", "销售单"));
        m.insert(2, billType(2, "采购", "退货单"));
        m.insert(5, billType(5, "销售", "销退单"));
        m.insert(30, billType(30, "资金", "收款单"));
        m.insert(31, billType(31, "资金", "付款单"));
        QCOMPARE(BillTypeChoice::offered(m), (QList<qint64>{1, 4, 2, 5, 30, 31}));
        const QList<BillTypeGroup> g = BillTypeChoice::groups(m, "全部类型");
        QStringList names;
        for (const auto &x : g)
            names << x.name;
        QCOMPARE(names, (QStringList{"全部类型", "其他", "采购", "销售", "资金"}));
        QVERIFY(g[0].allTypes && g[0].buttons.isEmpty());
        QCOMPARE(g[0].headerPick, (QList<std::optional<qint64>>{std::nullopt}));
        QVERIFY(g[1].buttons.isEmpty()); // type 0 never shows
        QCOMPARE(g[2].buttons, (QList<qint64>{1, 2}));
        QCOMPARE(g[3].headerPick, (QList<std::optional<qint64>>{4, 5}));
        // A class outside 1..19: a header without buttons that still picks its types.
        QVERIFY(g[4].buttons.isEmpty());
        QCOMPARE(g[4].headerPick, (QList<std::optional<qint64>>{30, 31}));
    }

    void blockChooser_data() {
        QTest::addColumn<QString>("steps"); // t<row> toggles, m<from><to> moves
        QTest::addColumn<QList<qint64>>("order");
        QTest::addColumn<QList<qint64>>("confirmed");
        QTest::addColumn<QList<std::optional<qint64>>>("sorts");
        using S = QList<std::optional<qint64>>;
        QTest::newRow("unchanged: hidden counted") << "" << QList<qint64>{1, 2, 3} << QList<qint64>{1, 3} << S{0, 2};
        QTest::newRow("first to the end") << "m03" << QList<qint64>{2, 3, 1} << QList<qint64>{3, 1} << S{1, 2};
        QTest::newRow("drop on its place") << "m11" << QList<qint64>{1, 2, 3} << QList<qint64>{1, 3} << S{0, 2};
        QTest::newRow("last to the front") << "m20" << QList<qint64>{3, 1, 2} << QList<qint64>{3, 1} << S{0, 1};
        QTest::newRow("all hidden") << "t0t2" << QList<qint64>{1, 2, 3} << QList<qint64>{} << S{};
        QTest::newRow("hidden shown") << "t1" << QList<qint64>{1, 2, 3} << QList<qint64>{1, 2, 3} << S{0, 1, 2};
    }
    void blockChooser() {
        QFETCH(QString, steps);
        // Out of "index" order on purpose: the chooser sorts.
        Firm::blockList = {chooserBlock(3, 5, 2), chooserBlock(1, 0, 0), chooserBlock(2, std::nullopt, 1)};
        const QList<BlockData> before = Firm::blockList;
        BlockChoice c;
        for (int i = 0; i + 1 < steps.size();) {
            if (steps[i] == u't') {
                QVERIFY(!c.toggle(steps[i + 1].digitValue()));
                i += 2;
            } else {
                c.move(steps[i + 1].digitValue(), steps[i + 2].digitValue());
                i += 3;
            }
        }
        QTEST(chooserIds(c.rows()), "order");
        const QList<BlockData> out = c.confirm();
        QTEST(chooserIds(out), "confirmed");
        QTEST(chooserSorts(out), "sorts");
        QCOMPARE(chooserIds(Firm::blockList), chooserIds(before));
        QCOMPARE(chooserSorts(Firm::blockList), chooserSorts(before));
    }

    // The sales block (101) may be switched off here, unlike on the compact sheet; eleven
    // shown blocks come back whole (the refusal is the caller's).
    void blockChooserHasNoFixedBlocks() {
        QList<BlockData> all;
        for (int i = 0; i < 11; ++i)
            all << chooserBlock(101 + i, 0, i);
        Firm::blockList = all;
        BlockChoice c;
        QCOMPARE(c.confirm().size(), 11);
        QVERIFY(!c.toggle(0));
        QCOMPARE(c.confirm().size(), 10);
        QCOMPARE(Firm::blockList[0].sortId, std::optional<qint64>(0));
    }

    // Cancelled, or refused by the caller: the session keeps its blocks as they were.
    void blockChoiceRefusedLeavesSession() {
        QList<BlockData> all;
        for (int i = 0; i < 11; ++i)
            all << chooserBlock(101 + i, i == 3 ? std::optional<qint64>() : std::optional<qint64>(i), i);
        all << chooserBlock(200, std::nullopt, 11) << chooserBlock(201, std::nullopt, 12);
        Firm::blockList = all;
        {
            BlockChoice cancelled;
            cancelled.toggle(0);
            cancelled.toggle(3);
        }
        BlockChoice refused;
        refused.toggle(11);
        refused.toggle(12);
        const QList<BlockData> chosen = refused.confirm();
        QCOMPARE(chosen.size(), 12);
        QCOMPARE(testenv::wait(dashboard::applyChoice(chosen)), dashboard::ChoiceOutcome::TooMany);
        QCOMPARE(chooserSorts(Firm::blockList), chooserSorts(all));
    }
};

QTEST_GUILESS_MAIN(TstBusinessChoices)

#include "tst_business_choices.moc"

} // namespace tst_business_choices
