// The rules behind the stock warnings, the batch expiry screens and the stock trend: the
// kinds the boxes ask for, a row's warning and difference, the compact figure, days left and
// both colour tables on a fixed clock, the projection and the chart's bounds and fill split.
#include "model/bill/batch_exp_rules.h"
#include "model/core_wiring.h"
#include "model/report/stock_trend_projection.h"
#include "model/stock/stock_warn_rules.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"

#include <QtTest>
#include <ctime>

namespace tst_stock_warn_trend_rules {

using Json = nlohmann::ordered_json;

namespace {
std::optional<qint64> optLimit(int v) { return v < 0 ? std::nullopt : std::optional<qint64>(v); }

StockTrendDataOrderList trendOrder(const char *date, double qty) {
    StockTrendDataOrderList o;
    o.date = QString::fromLatin1(date);
    o.qty = qty;
    return o;
}

StockBatchExpData batch(const char *prod, std::optional<qint64> expDays, qint64 warnDays = 0, qint64 valid = 0) {
    StockBatchExpData b;
    if (prod)
        b.prodDate = QString::fromLatin1(prod);
    b.expDays = expDays;
    b.warnDays = warnDays;
    b.validDays = valid;
    return b;
}
} // namespace

class TstStockWarnTrendRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;

    static void setClock(const QDateTime &at) {
        TimeUtils::clock = [at] { return at; };
    }
    static void setDateFormat(const QString &format) {
        firmFormat().dateFormat = format;
        TimeUtils::deriveDateFormats();
    }

private Q_SLOTS:
    void initTestCase() {
        // A zone with summer time, so the projection's days can be checked over the change.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        firmFormat().decimalQty = 2;
        firmFormat().decimalTotal = 2;
    }
    void init() {
        setDateFormat(QStringLiteral("yyyy-MM-dd"));
        setClock(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
    }
    void cleanupTestCase() {
        TimeUtils::clock = nullptr;
        m_prefs.reset();
    }

    void boxesToWarnType_data() {
        QTest::addColumn<QList<int>>("checked");
        QTest::addColumn<QString>("type");
        QTest::newRow("none: nothing asked") << QList<int>{} << "none";
        QTest::newRow("缺货") << QList<int>{0} << "lower";
        QTest::newRow("积压") << QList<int>{1} << "upper";
        QTest::newRow("both") << QList<int>{0, 1} << "";
        QTest::newRow("both, other order") << QList<int>{1, 0} << "";
    }
    void boxesToWarnType() {
        QFETCH(QList<int>, checked);
        QFETCH(QString, type);
        QCOMPARE(StockWarnRules::warnTypeOf(checked), type);
    }

    // Limits of -1 are missing.
    void rowWarning_data() {
        QTest::addColumn<double>("qty");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("diff");
        QTest::addColumn<QString>("text");
        QTest::newRow("above, order stock counts") << 15.0 << 3 << 10 << 2 << int(StockWarnRules::WarnKind::over) << "8"
                                                   << "积压：8件";
        QTest::newRow("below") << 5.0 << 3 << 20 << 10 << int(StockWarnRules::WarnKind::shortage) << "2" << "缺货：2件";
        QTest::newRow("equal to the upper") << 7.0 << 3 << 10 << 2 << int(StockWarnRules::WarnKind::none) << "0" << "";
        QTest::newRow("equal to the lower") << 10.0 << 0 << 20 << 10 << int(StockWarnRules::WarnKind::none) << "0" << "";
        QTest::newRow("lower only, below") << 1.0 << 0 << -1 << 5 << int(StockWarnRules::WarnKind::shortage) << "4"
                                           << "缺货：4件";
        QTest::newRow("lower only, high stock: never 积压") << 100.0 << 0 << -1 << 5 << int(StockWarnRules::WarnKind::none)
                                                           << "0" << "";
        QTest::newRow("upper only, below zero stock") << -3.0 << 0 << 10 << -1 << int(StockWarnRules::WarnKind::none)
                                                      << "0" << "";
        QTest::newRow("exact tenths") << 0.1 << 0 << -1 << 1 << int(StockWarnRules::WarnKind::shortage) << "0.9"
                                      << "缺货：0.9件";
    }
    void rowWarning() {
        QFETCH(double, qty);
        QFETCH(int, order);
        QFETCH(int, upper);
        QFETCH(int, lower);
        QFETCH(int, kind);
        QFETCH(QString, diff);
        QFETCH(QString, text);
        StockWarnListData row;
        row.qty = qty;
        row.orderQty = order;
        row.upperLimit = optLimit(upper);
        row.lowerLimit = optLimit(lower);
        row.unitName = QStringLiteral("件");
        const StockWarnRules::RowWarning w = StockWarnRules::rowWarning(row);
        QCOMPARE(int(w.kind), kind);
        QCOMPARE(w.diff, Decimal::parse(diff));
        QCOMPARE(w.text, text);
    }

    // The compact line: the limit of the tab's kind and |stock − limit|; no limit, no figure.
    void compactFigure() {
        StockWarnListData row;
        row.qty = 5;
        row.orderQty = 3;
        row.lowerLimit = 10;
        StockWarnRules::CompactWarning w = StockWarnRules::compactWarning(row, QStringLiteral("lower"));
        QCOMPARE(w.limitLine, QStringLiteral("下限：10"));
        QCOMPARE(w.figure, std::optional<Decimal>(Decimal(2)));
        QCOMPARE(w.figureLine, QStringLiteral("缺货：‡2‡"));
        w = StockWarnRules::compactWarning(row, QStringLiteral("upper"));
        QCOMPARE(w.limitLine, QStringLiteral("上限：无"));
        QVERIFY(!w.figure);
        QCOMPARE(w.figureLine, QStringLiteral("积压"));
        row.upperLimit = 4;
        QCOMPARE(StockWarnRules::compactWarning(row, QStringLiteral("upper")).figure, std::optional<Decimal>(Decimal(4)));
        QCOMPARE(StockWarnRules::compactQtyText(12.0), QStringLiteral("12.0"));
        QCOMPARE(StockWarnRules::compactQtyText(2.5), QStringLiteral("2.5"));
    }

    // Today is 2026-03-10. Days left, the form's text and colour and the page's.
    void daysLeftAndColours_data() {
        QTest::addColumn<QString>("prod");
        QTest::addColumn<int>("expDays");
        QTest::addColumn<int>("warnDays");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("formText");
        QTest::addColumn<uint>("formColour"); // 0: the normal colour
        QTest::addColumn<QString>("pageText");
        QTest::addColumn<uint>("pageColour");
        const uint near = BatchExpRules::kNearColour, gone = BatchExpRules::kExpiredColour;
        QTest::newRow("expires today") << "2026-03-01" << 9 << 0 << 0 << "已到期" << near << "（已到期 ）" << 0u;
        QTest::newRow("three days ago") << "2026-03-01" << 6 << 0 << -3 << "过期 3 天" << gone << "（过期 3 天）" << gone;
        QTest::newRow("five left, warn 3") << "2026-03-01" << 14 << 3 << 5 << "剩余 5 天" << 0u << "（剩余 5 天）" << 0u;
        QTest::newRow("five left, warn 5") << "2026-03-01" << 14 << 5 << 5 << "剩余 5 天" << near << "（剩余 5 天）" << 0u;
        QTest::newRow("two left, warn 5") << "2026-03-01" << 11 << 5 << 2 << "剩余 2 天" << near << "（剩余 2 天）" << near;
        QTest::newRow("with a time of day") << "2026-03-09 15:00:00" << 0 << 0 << 0 << "已到期" << near << "（已到期 ）" << 0u;
        QTest::newRow("across summer time") << "2026-03-10" << 30 << 0 << 30 << "剩余 30 天" << 0u << "（剩余 30 天）" << 0u;
    }
    void daysLeftAndColours() {
        QFETCH(QString, prod);
        QFETCH(int, expDays);
        QFETCH(int, warnDays);
        QFETCH(int, days);
        QFETCH(QString, formText);
        QFETCH(uint, formColour);
        QFETCH(QString, pageText);
        QFETCH(uint, pageColour);
        const StockBatchExpData b = batch(prod.toLatin1().constData(), expDays, warnDays);
        const auto left = BatchExpRules::daysLeft(b, TimeUtils::dayStart());
        QCOMPARE(left, std::optional<qint64>(days));
        QCOMPARE(BatchExpRules::formStateText(days), formText);
        QCOMPARE(BatchExpRules::formStateColour(days, warnDays).value_or(0u), formColour);
        QCOMPARE(BatchExpRules::pageStateText(days), pageText);
        QCOMPARE(BatchExpRules::pageStateColour(days, warnDays).value_or(0u), pageColour);
    }

    // ISO first, then the firm's format; an unreadable or missing date keeps the server's days.
    void productionDates() {
        setDateFormat(QStringLiteral("dd/MM/yyyy"));
        const QDateTime today = TimeUtils::dayStart();
        QCOMPARE(BatchExpRules::daysLeft(batch("2026-03-08", 5), today), std::optional<qint64>(3));
        QCOMPARE(BatchExpRules::daysLeft(batch("08/03/2026", 5), today), std::optional<qint64>(3));
        QCOMPARE(BatchExpRules::daysLeft(batch("10/03/2026", std::nullopt), today), std::optional<qint64>(0));
        for (const char *unread : {"31/02/2026", "soon", static_cast<const char *>(nullptr), ""}) {
            StockBatchExpData b = batch(unread, 5, 0, 7);
            QVERIFY(!BatchExpRules::daysLeft(b, today));
            BatchExpRules::applyDaysLeft(b, today);
            QCOMPARE(b.validDays, qint64(7));
        }
        StockBatchExpData read = batch("09/03/2026", 2, 0, 99);
        BatchExpRules::applyDaysLeft(read, today);
        QCOMPARE(read.validDays, qint64(1));
        QCOMPARE(timeToDate(BatchExpRules::expiryOf(read)), QStringLiteral("11/03/2026"));
    }

    // Stock 100, average 12.5, 50 due on day 2; an order today counts on day 0 without sales;
    // other formats, days beyond N and second entries of a date count nowhere.
    void projection() {
        StockTrendData r;
        r.id = 1;
        r.stockQty = 100;
        r.avgSale = 12.5;
        r.orderList = {trendOrder("2026-03-12", 50)};
        const QDate today(2026, 3, 10);
        QList<Decimal> v = TrendProjection::project(r, 5, today);
        QCOMPARE(v, (QList<Decimal>{Decimal(100), Decimal::parse(u"87.5"), Decimal(125), Decimal::parse(u"112.5"), Decimal(100)}));

        r.orderList = {trendOrder("2026-03-10", 10), trendOrder("2026/03/11", 99), trendOrder("2026-03-11", 5),
                       trendOrder("2026-03-11", 70), trendOrder("2026-03-20", 1000)};
        v = TrendProjection::project(r, 10, today);
        QCOMPARE(v.size(), 10);
        QCOMPARE(v[0], Decimal(110));
        QCOMPARE(v[1], Decimal::parse(u"102.5")); // 110 − 12.5 + 5
        QCOMPARE(v[9], Decimal::parse(u"2.5"));   // day 10 lies beyond N

        // Exact over many days: 0.1 a day for 40 days.
        r.orderList.clear();
        r.stockQty = 4;
        r.avgSale = 0.1;
        QCOMPARE(TrendProjection::project(r, 40, today).last(), Decimal::parse(u"0.1"));

        setDateFormat(QStringLiteral("dd/MM/yyyy"));
        r.orderList = {trendOrder("2026-03-11", 5), trendOrder("11/03/2026", 7)};
        QCOMPARE(TrendProjection::project(r, 2, today)[1], Decimal::parse(u"10.9"));
        const Json row = TrendProjection::rowData(r, 2, today);
        QCOMPARE(row.value("date_1", 0.0), 10.9);
        QVERIFY(!row.contains("date_2"));
        QCOMPARE(TrendProjection::dayTitle(today, 1), QStringLiteral("11/03"));
    }

    // Summer time starts on 29 March 2026 in Berlin: a day of 23 hours. Late on the 28th, the
    // next days are the 29th and the 30th, none skipped.
    void summerTimeSkipsNoDay() {
        setClock(QDateTime(QDate(2026, 3, 28), QTime(23, 30)));
        StockTrendData r;
        r.id = 1;
        r.orderList = {trendOrder("2026-03-29", 1), trendOrder("2026-03-30", 2)};
        const QList<Decimal> v = TrendProjection::project(r, 3, TimeUtils::now().date());
        QCOMPARE(v, (QList<Decimal>{Decimal(0), Decimal(1), Decimal(3)}));
    }

    void dayKeysAndOrderRange() {
        QCOMPARE(TrendProjection::dayIndex(QStringLiteral("date_12")), std::optional<int>(12));
        QVERIFY(!TrendProjection::dayIndex(QStringLiteral("name")));
        QVERIFY(!TrendProjection::dayIndex(QStringLiteral("date_x")));
        const auto day0 = TrendProjection::orderRange(QStringLiteral("date_0"), QDate(2026, 3, 10));
        QVERIFY(day0);
        QCOMPARE(day0->begin, QDateTime(QDate(2026, 3, 10), QTime(0, 0)));
        QCOMPARE(day0->end, QDateTime(QDate(2026, 3, 10), QTime(23, 59, 59)));
        QCOMPARE(TrendProjection::orderRange(QStringLiteral("date_3"), QDate(2026, 3, 10))->end,
                 QDateTime(QDate(2026, 3, 13), QTime(23, 59, 59)));
    }

    // The top is the largest value even with the reference above it; the bottom reaches the
    // lower limit. The fill splits where the line crosses the reference.
    void chartBoundsAndSplit() {
        Json row{{"lower_limit", 50.0}, {"upper_limit", 200.0}, {"date_0", 100.0}, {"date_1", 87.5},
                 {"date_2", 125.0}, {"date_3", 112.5}};
        TrendProjection::Chart c = TrendProjection::chartOf(row, 5); // day 4 missing: 0
        QCOMPARE(c.points.size(), 5);
        QCOMPARE(c.points[4], QPointF(4, 0));
        QCOMPARE(c.maxY, 125.0);
        QCOMPARE(c.minY, 0.0);
        c = TrendProjection::chartOf(row, 4);
        QCOMPARE(c.minY, 50.0);
        QCOMPARE(TrendProjection::referenceValue(c, 2), 200.0);
        QVERIFY(TrendProjection::referenceValue(c, 2) > c.maxY);
        QCOMPARE(TrendProjection::referenceValue(c, 1), 50.0);
        QCOMPARE(TrendProjection::referenceValue(c, 0), 0.0);

        const QList<QPointF> line = {{0, 10}, {1, -10}, {2, -10}, {3, 0}, {4, 20}};
        const QList<QPointF> split = TrendProjection::withCrossings(line, 0);
        // One crossing between days 0 and 1; touching the reference at day 3 adds none.
        QCOMPARE(split, (QList<QPointF>{{0, 10}, {0.5, 0}, {1, -10}, {2, -10}, {3, 0}, {4, 20}}));
        QCOMPARE(TrendProjection::clampedAbove(split, 0),
                 (QList<QPointF>{{0, 10}, {0.5, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 20}}));
        QCOMPARE(TrendProjection::clampedBelow(split, 0),
                 (QList<QPointF>{{0, 0}, {0.5, 0}, {1, -10}, {2, -10}, {3, 0}, {4, 0}}));
        QCOMPARE(TrendProjection::withCrossings({{0, 0}, {1, 100}}, 25), (QList<QPointF>{{0, 0}, {0.25, 25}, {1, 100}}));
    }
};

QTEST_GUILESS_MAIN(TstStockWarnTrendRules)

#include "tst_stock_warn_trend_rules.moc"

} // namespace tst_stock_warn_trend_rules
