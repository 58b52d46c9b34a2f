// labels: gui integration
// The desktop trend against the stand-in: the first year by day with its sums, the chart
// drawn offscreen from the loaded periods (oldest at the left), a tab change, the period row
// after an empty answer and what a double-click on an amount asks.
#include "widget_test_main.h"
#include "forms/report/finance/sale_trend_form.h"
#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_block_routes.h"
#include "standin_finance_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "util/time_utils.h"
#include "util/pub_function.h"
#include "util/toast.h"
#include "widgets/chart/trend_chart_view.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/widget_fixture.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QtTest>

namespace tst_sale_trend_form {

using Json = nlohmann::ordered_json;

class TstSaleTrendForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    QList<Json> &trendStore() { return server().store().collection(QStringLiteral("sale_trend")).rows; }
    void seedTrend(int days) {
        trendStore().clear();
        QDate d(2026, 12, 16);
        for (int i = 0; i < days; ++i, d = d.addDays(-1))
            trendStore() << Json{{"date_type", "day"}, {"date", d.toString(Qt::ISODate).toStdString()},
                                 {"sale_total", 10.0 + i}, {"cash_money", 5.0}, {"id", i}};
        for (int m = 12; m >= 1; --m)
            trendStore() << Json{{"date_type", "month"}, {"date", QStringLiteral("2026-%1").arg(m, 2, 10, QLatin1Char('0')).toStdString()},
                                 {"sale_total", 100.0 * m}, {"cash_money", 50.0 * m}, {"id", 100 + m}};
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installBlockRoutes(server());
        standin::installFinanceRoutes(server());
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        DioUtils::outcomeHook = [](const RequestOutcome &o) { Toast::show(o.message, o.durationMs); };
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); };
    }
    void cleanupTestCase() {
        TimeUtils::clock = nullptr;
        DioUtils::outcomeHook = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        Firm::signIn(record);
        firmFormat().decimalTotal = 2;
        m_standin->signIn();
        server().clearRequests();
        m_dialogs->toasts.clear();
    }

    void dayTrendAndChart() {
        seedTrend(25);
        SaleTrendForm form(m_frame->app.get());
        form.resize(900, 600);
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(form.trendList().size(), 20, 5000);
        const auto sent = server().requestsTo(QStringLiteral("home/block/sale_trend"));
        QCOMPARE(sent[0].queryValue(QStringLiteral("begin_date")),
                 std::optional<QString>(QStringLiteral("2025-12-16 10:00:00.000")));
        QCOMPARE(sent[0].queryValue(QStringLiteral("page_size")), std::optional<QString>(QStringLiteral("20")));
        // Oldest loaded period at the left, newest at the right.
        QCOMPARE(form.trendList().first().date, std::optional<QString>(QStringLiteral("2026-11-27")));
        QCOMPARE(form.trendList().last().date, std::optional<QString>(QStringLiteral("2026-12-16")));
        QCOMPARE(form.salesPoints().last(), QPointF(19, 10));
        // 10 + … + 34 over the 25 days; without zero padding a whole amount has no decimals.
        QTRY_VERIFY(form.salesText().endsWith(QStringLiteral("550")) && !form.salesText().contains(u'.'));
        QVERIFY(form.chartView()->isVisible());
        const QImage shot = form.chartView()->grab().toImage();
        QVERIFY(!shot.isNull() && shot.height() == 200);

        const auto detail = form.detailRequest(Json{{"date", "2026-12-03"}, {"cash_money", 5.0}}, QStringLiteral("cash_money"));
        QVERIFY(detail);
        QCOMPARE(detail->kind, QStringLiteral("P"));
        QCOMPARE(detail->start, QDateTime(QDate(2026, 12, 3), QTime(0, 0)));
        QCOMPARE(detail->amount, 5.0);
        QVERIFY(!form.detailRequest(Json{{"date", "2026-12-03"}}, QStringLiteral("date")));
        QVERIFY(!form.detailRequest(Json{{"date", "坏日期"}, {"sale_total", 1}}, QStringLiteral("sale_total")));

        testenv::wait(form.setDateType(QStringLiteral("month")));
        QTRY_COMPARE(form.trendList().size(), 12);
        QCOMPARE(form.trendList().first().date, std::optional<QString>(QStringLiteral("2026-01")));
        const auto month = form.detailRequest(Json{{"date", "2026-02"}, {"sale_total", 200.0}}, QStringLiteral("sale_total"));
        QVERIFY(month);
        QCOMPARE(month->end, QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59)));
    }

    // The sums and the chart's money axis in the firm's money format: cut half away from zero on
    // the decimal value, the symbol where the firm puts it, zero padding and grouping as it says.
    void trendMoney_data() {
        QTest::addColumn<double>("sale");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("padding");
        QTest::addColumn<QString>("expected");
        QTest::newRow("tie up") << 1.015 << 0 << true << QStringLiteral("¥1.02");
        QTest::newRow("symbol behind") << 1.015 << 1 << true << QStringLiteral("1.02¥");
        QTest::newRow("no padding") << 3.0 << 0 << false << QStringLiteral("¥3");
        QTest::newRow("grouped") << 1500.5 << 0 << true << QStringLiteral("¥1,500.50");
    }
    void trendMoney() {
        QFETCH(double, sale);
        QFETCH(int, position);
        QFETCH(bool, padding);
        QFETCH(QString, expected);
        const auto restore = qScopeGuard([] {
            firmFormat().currency.clear();
            firmFormat().currencyPosition = 0;
            firmFormat().currencyStyle = 0;
            firmFormat().zeroPadding = false;
            Currency::init();
        });
        firmFormat().currency = QStringLiteral("¥");
        firmFormat().currencyPosition = position;
        firmFormat().currencyStyle = 1; // grouped
        firmFormat().zeroPadding = padding;
        Currency::init();
        trendStore().clear();
        trendStore() << Json{{"date_type", "day"}, {"date", "2026-12-15"}, {"sale_total", sale}, {"cash_money", 0.0}, {"id", 1}}
                     << Json{{"date_type", "day"}, {"date", "2026-12-16"}, {"sale_total", 0.0}, {"cash_money", 0.0}, {"id", 2}};
        SaleTrendForm form(m_frame->app.get());
        form.resize(900, 600);
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(form.salesText(), QStringLiteral("累计销售\n") + expected, 5000);
        // The left axis labels are amounts in the same format, from 0 upwards.
        QTRY_VERIFY(!form.chartView()->chart()->axes(Qt::Vertical).isEmpty());
        auto *y = qobject_cast<QCategoryAxis *>(form.chartView()->chart()->axes(Qt::Vertical).first());
        QVERIFY(y);
        const QStringList labels = y->categoriesLabels();
        QVERIFY(labels.size() >= 2);
        QCOMPARE(labels.first(), padding ? QStringLiteral("0.00") : QStringLiteral("0"));
        if (sale > 1000) {
            QVERIFY2(labels.last().contains(u',') && labels.last().endsWith(QLatin1String(".00")), qPrintable(labels.last()));
        }
    }

    // At 14:00 on 15 March the form's year starts in the middle of last March: the first
    // month's detail starts where the form does, a middle month is whole, the last one ends now.
    void detailInsideTheFormsPeriod() {
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 3, 15), QTime(14, 0)); };
        const auto restore = qScopeGuard([] { TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 0)); }; });
        trendStore().clear();
        for (QDate m(2026, 3, 1); m >= QDate(2025, 3, 1); m = m.addMonths(-1))
            trendStore() << Json{{"date_type", "month"}, {"date", m.toString(QStringLiteral("yyyy-MM")).toStdString()},
                                 {"sale_total", 100.0}, {"cash_money", 50.0}, {"id", m.month() + 100 * (m.year() - 2000)}};
        SaleTrendForm form(m_frame->app.get());
        form.resize(900, 600);
        form.show();
        testenv::wait(form.setDateType(QStringLiteral("month")));
        QTRY_VERIFY(!form.trendList().isEmpty());
        const auto first = form.detailRequest(Json{{"date", "2025-03"}, {"cash_money", 50.0}}, QStringLiteral("cash_money"));
        QVERIFY(first);
        QCOMPARE(first->start, QDateTime(QDate(2025, 3, 15), QTime(14, 0)));
        QCOMPARE(first->end, QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59)));
        const auto middle = form.detailRequest(Json{{"date", "2025-09"}, {"cash_money", 50.0}}, QStringLiteral("cash_money"));
        QVERIFY(middle);
        QCOMPARE(middle->start, QDateTime(QDate(2025, 9, 1), QTime(0, 0)));
        QCOMPARE(middle->end, QDateTime(QDate(2025, 9, 30), QTime(23, 59, 59)));
        const auto last = form.detailRequest(Json{{"date", "2026-03"}, {"sale_total", 100.0}}, QStringLiteral("sale_total"));
        QVERIFY(last);
        QCOMPARE(last->start, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
        QCOMPARE(last->end, QDateTime(QDate(2026, 3, 15), QTime(14, 0)));
    }

    // Touching the chart shows the values of both lines at the touched day, leaving hides them;
    // the lines carry a soft shadow just below them.
    void chartTouchAndShadow() {
        seedTrend(25);
        SaleTrendForm form(m_frame->app.get());
        form.resize(900, 600);
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(form.trendList().size(), 20, 5000);
        TrendChartView *chart = form.chartView();
        QTRY_VERIFY(chart->isVisible());
        QTest::qWait(300); // the lines' animation has ended
        auto *sales = qobject_cast<QLineSeries *>(chart->chart()->series().value(0));
        auto *receipts = qobject_cast<QLineSeries *>(chart->chart()->series().value(1));
        QVERIFY(sales && receipts);
        QCOMPARE(sales->at(5).y(), 24.0); // 2026-12-02, the sixth oldest loaded day
        const QPointF at = chart->viewPosition(sales->at(5), sales) + QPointF(3, 20);
        QMouseEvent hover(QEvent::MouseMove, at, chart->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(chart->viewport(), &hover);
        QCOMPARE(chart->touchedIndex(), std::optional<int>(5));
        QCOMPARE(chart->tooltipTexts(), (QStringList{roundToTotal(24.0), roundToTotal(5.0)}));
        QVERIFY(!chart->grab().isNull()); // the tooltips draw
        QTest::keyClick(chart, Qt::Key_Right);
        QCOMPARE(chart->touchedIndex(), std::optional<int>(6));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(chart, &leave);
        QVERIFY(chart->tooltipTexts().isEmpty());
        // Outside the plot nothing is touched.
        chart->touchAt(QPointF(1, 1));
        QVERIFY(!chart->touchedIndex());

        const QPoint below = (chart->viewPosition(receipts->at(10), receipts) + QPointF(0, 6)).toPoint();
        const QImage shaded = chart->grab().toImage();
        chart->setShadowColor(std::nullopt);
        const QImage plain = chart->grab().toImage();
        QVERIFY(qGray(shaded.pixel(below)) < qGray(plain.pixel(below)));
        const QPoint clear = (chart->viewPosition(QPointF(10, 14), receipts)).toPoint(); // between the lines
        QCOMPARE(shaded.pixel(clear), plain.pixel(clear));
    }

    // The month list asked, then the day list before the months answered: the months come late
    // and are not shown (nor mixed into the days); the day list then loads, a later page of it
    // joins it.
    void olderListAnsweringLateIsDropped() {
        seedTrend(25);
        SaleTrendForm form(m_frame->app.get());
        form.resize(900, 600);
        form.show();
        QTRY_COMPARE_WITH_TIMEOUT(form.trendList().size(), 20, 5000);
        const auto asks = [this] { return server().requestsTo(QStringLiteral("home/block/sale_trend")).size(); };
        standin::Fault stall;
        stall.kind = standin::Fault::Kind::Stall; // until released
        stall.path = QStringLiteral("home/block/sale_trend");
        server().addFault(stall);
        const qsizetype before = asks();
        auto month = form.setDateType(QStringLiteral("month"));
        QTRY_COMPARE(asks(), before + 1);
        auto day = form.setDateType(QStringLiteral("day"));
        // The months answer now; the day list is asked only once their answer was read.
        server().addFault(stall);
        server().releaseStalled();
        QTRY_COMPARE(asks(), before + 2);
        QVERIFY(form.trendList().isEmpty());
        server().releaseStalled();
        QTRY_COMPARE(form.trendList().size(), 20);
        QTRY_VERIFY(!form.gridController()->isLoading());
        testenv::wait(form.gridController()->buildGridData(false));
        QTRY_COMPARE(form.trendList().size(), 25);
        for (const SaleTrendData &d : form.trendList())
            QCOMPARE(d.date.value_or(QString()).size(), 10); // days only, no month
        QCOMPARE(form.dateType(), QStringLiteral("day"));
    }

    // After an answer without periods the chart goes and the period row stays.
    void emptyAnswerKeepsThePeriodRow() {
        trendStore().clear();
        SaleTrendForm form(m_frame->app.get());
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo(QStringLiteral("home/block/sale_trend")).isEmpty(), 5000);
        QTRY_VERIFY(!form.gridController()->isLoading());
        QVERIFY(form.trendList().isEmpty());
        QVERIFY(!form.chartView()->isVisible());
        QVERIFY(form.periodRow()->isVisible());
    }
};

ERP_WIDGET_TEST_MAIN(TstSaleTrendForm)

#include "tst_sale_trend_form.moc"

} // namespace tst_sale_trend_form
