// labels: gui integration
// The customer trend form, the compact trend page and the customer list of a count against
// the stand-in: the largest level and its ring, the month and quarter tabs, the latest switch's
// answers only, the range of the list from the clock, the telephone and statement taps, and
// one picture each of the bars, the stacked bars and a ring.
#include "widget_test_main.h"
#include "fake_services.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/customer/customer_trend_form.h"
#include "model/config/firm.h"
#include "pages/report/customer/customer_trend_detail_page.h"
#include "pages/report/customer/customer_trend_page.h"
#include "model/report/statement_model.h"
#include "pages/report/statement/statement_detail_page.h"
#include "platform/platform_services.h"
#include "scripted_dialogs.h"
#include "standin_cust_report_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/level_palette.h"
#include "util/time_utils.h"
#include "widgets/chart/ring_chart.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_sum_footer.h"
#include "widgets/widget_fixture.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QStackedBarSeries>
#include <QtTest>

namespace tst_customer_trend_screens {

using Json = nlohmann::ordered_json;

namespace {
// Pixels of a colour in what the widget draws.
int drawn(QWidget *w, QColor c) { return widgettest::countColor(w->grab().toImage(), c, 12); }
} // namespace

class TstCustomerTrendScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::shared_ptr<testenv::FakeUrlLauncher> m_launcher;

    standin::Server &server() { return m_standin->server(); }
    QList<standin::Request> trendRequests() { return server().requestsTo(QStringLiteral("home/block/cust_trend")); }

    std::unique_ptr<CustomerTrendForm> shownForm() {
        auto form = std::make_unique<CustomerTrendForm>();
        form->resize(1200, 700);
        form->show();
        [&] { QTRY_VERIFY(!form->trendList().isEmpty()); }();
        [&] { QTRY_VERIFY(!server().requestsTo(QStringLiteral("base/customer/level_count")).isEmpty()); }();
        QTest::qWait(50); // the load's follow-ups have run
        return form;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installCustReportRoutes(server());
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(0, QStringLiteral("ok"), Json::array());
        });
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_launcher = std::make_shared<testenv::FakeUrlLauncher>();
        PlatformServices::instance().registerService(m_launcher);
        Routes::routesList = FormRouteList::pageRoutes();
        firmFormat().decimalTotal = 2;
    }
    void cleanupTestCase() {
        TimeUtils::clock = nullptr;
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        FirmData record;
        record.firmId = 1001;
        Firm::signIn(record);
        m_standin->signIn();
        testenv::wait(Firm::loadModuleList());
        server().clearRequests();
        standin::setCustLevelCounts(server(), {5, 9, 9, 0});
        standin::setCustReportDelay(server(), QStringLiteral("home/block/cust_trend"), 0);
    }
    void cleanup() {
        for (qsizetype n = FormRoutes::windows().size(); n > 0; --n)
            FormRoutes::instance().back();
        QTest::qWait(20); // the closed screens are deleted before the next test
    }

    // Months oldest first: the total is the last period's, the ring names the second level;
    // "季" asks for quarters and replaces bars, total and rows.
    void formTabsAndLevels() {
        auto form = shownForm();
        QCOMPARE(trendRequests().first().queryValue(QStringLiteral("date_type")).value_or(QString()), QStringLiteral("month"));
        QCOMPARE(form->trendList().size(), 13);
        QCOMPARE(form->controller()->rows().size(), size_t(13));
        QCOMPARE(form->totalText(), QStringLiteral("客户总数 %1 家").arg(qint64(form->trendList().last().allCount)));
        QCOMPARE(form->maxLevelIndex().value_or(-1), 1);
        QVERIFY(form->ring()->isVisible());
        QVERIFY(form->ring()->params().centreText.endsWith(QStringLiteral("%\n批发价")));
        QCOMPARE(form->levelTexts(), QStringList({"零售价：5", "批发价：9", "会员价：9", "VIP价：0"}));
        QCOMPARE(form->barSeries()->count(), 4);
        QCOMPARE(form->barSeries()->barSets().first()->count(), 13);
        QVERIFY(form->tooltipOf(0).startsWith(QStringLiteral("新增：")));

        testenv::wait(form->setTab(1));
        QCOMPARE(trendRequests().last().queryValue(QStringLiteral("date_type")).value_or(QString()), QStringLiteral("quarter"));
        QCOMPARE(form->trendList().size(), 5);
        QCOMPARE(form->controller()->rows().size(), size_t(5));
        QCOMPARE(form->barSeries()->barSets().first()->count(), 5);
        QVERIFY(form->trendList().last().date.contains(QStringLiteral("Q")));
        // The levels are asked once.
        QCOMPARE(server().requestsTo(QStringLiteral("base/customer/level_count")).size(), 1);
        // Only page 1 asks the service.
        const qsizetype asked = trendRequests().size();
        testenv::wait(form->controller()->buildGridData(false));
        QCOMPARE(trendRequests().size(), asked);
    }

    // A trend of 45 months fills more than one page of the grid (40 a page): once the rest is
    // loaded, the "合计" of a column and the total that export and print read add all 45.
    void footerAddsEveryPeriod() {
        QList<Json> months;
        for (int i = 1; i <= 45; ++i)
            months << Json{{"id", i}, {"date_type", "month"},
                           {"date", QDate(2023, 1, 1).addMonths(i - 1).toString(QStringLiteral("yyyy-MM")).toStdString()},
                           {"new_count", i}, {"new_trade_count", 1}, {"trade_count", 2}, {"Lazy_count", 0}, {"all_count", 100 + i}};
        auto &trend = server().store().collection(QStringLiteral("cust_report_trend")).rows;
        const auto kept = trend;
        const auto restore = qScopeGuard([&trend, kept] { trend = kept; });
        trend = months;
        auto form = shownForm();
        QCOMPARE(form->trendList().size(), 45);
        // The grid takes 40 a page: the rest comes as a second page, as scrolling to the end asks.
        testenv::wait(form->controller()->buildGridData(false));
        QTRY_COMPARE(form->controller()->rows().size(), size_t(45));
        LatticeColumnPtr added;
        for (const LatticeColumnPtr &c : form->controller()->columns())
            if (c->field == QStringLiteral("new_count"))
                added = c;
        QVERIFY(added);
        LatticeGrid *grid = form->findChild<FormGrid *>()->grid();
        QTRY_COMPARE(grid->sumFooter().total(*added), 45.0 * 46 / 2);
        QCOMPARE(added->total, 45.0 * 46 / 2);
    }

    void formWithoutCounts() {
        standin::setCustLevelCounts(server(), {0, 0, 0});
        auto form = shownForm();
        QVERIFY(!form->maxLevelIndex());
        QVERIFY(!form->ring()->isVisible());
        QCOMPARE(form->levelTexts().size(), 3);
    }

    // The page keeps level 0 when no count is above 0, and shows only the latest switch.
    void pageLatestSwitchOnly() {
        standin::setCustLevelCounts(server(), {0, 0});
        standin::setCustReportDelay(server(), QStringLiteral("home/block/cust_trend"), 400);
        auto page = std::make_unique<CustomerTrendPage>();
        page->resize(420, 800);
        page->show();
        QTRY_COMPARE(trendRequests().size(), 1);
        standin::setCustReportDelay(server(), QStringLiteral("home/block/cust_trend"), 0);
        testenv::wait(page->setTab(1));
        QCOMPARE(page->trendList().size(), 5);
        QTest::qWait(600); // the month answer arrives now
        QCOMPARE(page->dateType(), QStringLiteral("quarter"));
        QCOMPARE(page->trendList().size(), 5);
        QVERIFY(page->tableList().first().date.contains(QStringLiteral("Q")));
        QCOMPARE(page->tableList().first().date, page->trendList().last().date);
        QCOMPARE(page->maxLevelIndex(), 0);
        QCOMPARE(page->ring()->params().centreText, QStringLiteral("0%\n零售价"));
        QCOMPARE(page->headerText(),
                 QStringLiteral("客户总数 ┋%1┋家").arg(qint64(page->trendList().last().allCount)));
        QCOMPARE(page->countButtons().size(), 15);
    }

    // A count opens the list of its period and kind; the range comes from the clock once.
    void countOpensTheCustomerList() {
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30)); };
        auto page = std::make_unique<CustomerTrendPage>();
        page->resize(420, 800);
        page->show();
        QTRY_VERIFY(!page->tableList().isEmpty());
        const CustomerTrendData newest = page->tableList().first();
        QPointer<QWidget> list = page->openCount(newest, QStringLiteral("new"));
        auto *detail = qobject_cast<CustomerTrendDetailPage *>(list.data());
        QVERIFY(detail);
        QCOMPARE(detail->dateType(), QStringLiteral("month"));
        QCOMPARE(detail->date(), newest.date);
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("report/customer/list")).isEmpty());
        const standin::Request r = server().requestsTo(QStringLiteral("report/customer/list")).first();
        QCOMPARE(r.queryValue(QStringLiteral("start_time")).value_or(QString()), QStringLiteral("2026-12-01 00:00:00.000"));
        QCOMPARE(r.queryValue(QStringLiteral("end_time")).value_or(QString()), QStringLiteral("2026-12-31 23:59:59.000"));
        QCOMPARE(r.queryValue(QStringLiteral("type")).value_or(QString()), QStringLiteral("new"));
        TimeUtils::clock = nullptr;
    }

    // Lapsed for 30 days: 20 a page, the telephone through the launcher, a tap to the statement.
    void customerList() {
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 15), QTime(10, 30)); };
        auto page = std::make_unique<CustomerTrendDetailPage>(QStringLiteral("days"), QStringLiteral("30"),
                                                              QStringLiteral("lazy"));
        page->resize(420, 800);
        page->show();
        QTRY_VERIFY(page->paging().count.has_value());
        QCOMPARE(page->startTime().value_or(QDateTime()), QDateTime(QDate(2026, 11, 15), QTime(10, 30)));
        QCOMPARE(page->endTime().value_or(QDateTime()), QDateTime(QDate(2026, 12, 15), QTime(23, 59, 59)));
        QCOMPARE(page->rows.size(), 20);
        QVERIFY(!page->paging().finished);
        const CustomerTrendDetailData first = page->rows.first();
        m_launcher->launched.clear();
        QVERIFY(page->call(first));
        QCOMPARE(m_launcher->launched.value(0).toString(), QStringLiteral("tel:") + first.tel.value_or(QString()));
        // Never traded: the row says so.
        QTRY_VERIFY(page->builtRowCount() > 0);
        const auto trades = page->rowWidget(0)->findChild<QLabel *>(QStringLiteral("customerTrade"));
        QVERIFY(trades);
        QCOMPARE(trades->text(), QStringLiteral("最近无交易"));
        // The customer's statement page itself opens, not a stand-in.
        QPointer<QWidget> statement = page->openStatement(first);
        auto *stmt = qobject_cast<StatementDetailPage *>(statement.data());
        QVERIFY(stmt);
        QCOMPARE(stmt->model()->tpId, first.id.value_or(0));
        QCOMPARE(stmt->model()->tpName, first.name.value_or(QString()));
        // A refresh asks the same range again.
        page->pullDown();
        QTRY_COMPARE(server().requestsTo(QStringLiteral("report/customer/list")).size(), 2);
        const auto asked = server().requestsTo(QStringLiteral("report/customer/list"));
        QCOMPARE(asked[1].queryValue(QStringLiteral("start_time")), asked[0].queryValue(QStringLiteral("start_time")));
        TimeUtils::clock = nullptr;
    }

    // The bars, the stacked bars and a ring are drawn.
    void pictures() {
        auto form = shownForm();
        QTest::qWait(300); // the bars' animation
        QVERIFY(drawn(form->chartView(), QColor::fromRgba(0xFF3BD26B)) > 20);
        QVERIFY(drawn(form->chartView(), QColor::fromRgba(0xFFFB7135)) > 20);
        QVERIFY(drawn(form->ring(), QColor::fromRgba(levelColour(1))) > 50);

        auto page = std::make_unique<CustomerTrendPage>();
        page->resize(420, 800);
        page->show();
        QTRY_VERIFY(page->bars());
        QTRY_VERIFY_WITH_TIMEOUT(drawn(page->chartView(), QColor::fromRgba(0xFF3BD26B)) > 20, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(drawn(page->chartView(), QColor::fromRgba(0xFFFB7135)) > 20, 10000);

        RingChartParams p;
        p.values = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        RingChart ring(p);
        ring.resize(120, 120);
        QCOMPARE(ring.sections().size(), 11);
        QCOMPARE(ring.sections().last().colour, QColor::fromRgba(levelPalette[0]));
        QVERIFY(drawn(&ring, QColor::fromRgba(levelPalette[3])) > 10);
    }
};

ERP_WIDGET_TEST_MAIN(TstCustomerTrendScreens)

#include "tst_customer_trend_screens.moc"

} // namespace tst_customer_trend_screens
