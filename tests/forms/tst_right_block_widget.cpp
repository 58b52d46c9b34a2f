// labels: gui integration
// The desktop block column against the stand-in: the fixture's chosen blocks in "sort_id"
// order, "刷新数据" reloading each block once, and the column's shapes by width.
#include "widget_test_main.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/home/right_block_widget.h"
#include "forms/report/goods/goods_total_info_form.h"
#include "model/core_wiring.h"
#include "model/home/dashboard_blocks.h"
#include "model/config/firm.h"
#include "fake_services.h"
#include "network/dio_utils.h"
#include "platform/platform_services.h"
#include "ui/util/toast_widget.h"
#include "standin_admin_routes.h"
#include "standin_block_routes.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/widget_fixture.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QPushButton>
#include <QScopeGuard>
#include <QValueAxis>
#include <QtTest>

namespace tst_right_block_widget {

namespace {
QStringList kinds(const RightBlockWidget *w) {
    QStringList out;
    for (const BlockItem &i : w->items())
        out << (i.blockKey ? i.blockKey->objectName() : QString());
    return out;
}
bool allLoaded(const RightBlockWidget *w, int times) {
    for (const BlockItem &i : w->items())
        if (i.blockKey && i.blockKey->loadCount() != times)
            return false;
    return !w->items().isEmpty();
}
} // namespace

class TstRightBlockWidget : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    standin::Server &server() { return m_standin->server(); }

    void signIn() {
        FirmData record;
        record.firmId = 1001;
        record.tradeId = 1;
        record.userId = 3001;
        record.ownerId = 1;
        Firm::signIn(record);
        FirmDataConfig config;
        config.decimalTotal = 2;
        Firm::config = config;
        firmFormat().decimalTotal = 2;
        m_standin->signIn(QStringLiteral("13800000001"));
    }
    // The blocks' requests of the log, by path.
    QMap<QString, int> blockRequests() {
        QMap<QString, int> out;
        for (const standin::Request &r : server().requests())
            if (r.path.startsWith(QLatin1String("home/block/")) || r.path == QLatin1String("report/performance/list"))
                ++out[r.path];
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1200, 800));
        wireCore();
        ToastWidget::install();
        ToastWidget::setHost(m_frame->app.get());
        TimeUtils::clock = [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 30)); };
        m_standin = std::make_unique<testenv::StandinFixture>();
        server().store().collection("home_block").rows.clear();
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_blocks.json")));
        standin::installAdminRoutes(server());
        standin::installBlockRoutes(server());
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
    }
    void cleanupTestCase() {
        TimeUtils::clock = nullptr;
        Firm::reset();
        m_standin.reset();
        m_frame.reset();
    }
    void init() {
        ENV::isDesktop = true;
        signIn();
        SpUtil::remove(QString::fromLatin1(dashboard::ColumnWidth::prefKey));
        server().clearRequests();
    }

    void listsTheChosenBlocksAndRefreshesEachOnce() {
        auto *col = new RightBlockWidget(m_frame->app.get());
        std::unique_ptr<RightBlockWidget> owner(col);
        col->show();
        QCOMPARE(col->columnWidth(), 340.0);
        QTRY_VERIFY(allLoaded(col, 1));
        // By "sort_id"; the unchosen ones stay out.
        QCOMPARE(kinds(col), (QStringList{"BlockSale", "BlockOwnerSale", "BlockSaleTrend", "BlockMyPerformance",
                                          "BlockGoodsRank", "BlockGoodsExpWarn", "BlockCustomerDebt"}));
        QTRY_COMPARE(col->findChild<QLabel *>(QStringLiteral("saleCount"))->text(), QStringLiteral("共 12 笔"));

        // The trend's two lines over the range with headroom (987 → 1180, −55 → −60), the
        // oldest day at the left; the own sales wait for "趋势分析".
        QChartView *trend = nullptr;
        QTRY_VERIFY((trend = col->findChild<QChartView *>(QStringLiteral("trendChart"))) &&
                    trend->chart()->series().size() == 2);
        auto *y = qobject_cast<QValueAxis *>(trend->chart()->axes(Qt::Vertical).value(0));
        QVERIFY(y);
        QCOMPARE(y->min(), -60.0);
        QCOMPARE(y->max(), 1180.0);
        auto *x = qobject_cast<QCategoryAxis *>(trend->chart()->axes(Qt::Horizontal).value(0));
        QCOMPARE(x->categoriesLabels().value(0), QStringLiteral("14"));
        QVERIFY(col->findChild<QPushButton *>(QStringLiteral("trendButton")));
        QVERIFY(!col->findChild<QChartView *>(QStringLiteral("performanceChart")));

        server().clearRequests();
        auto *refresh = col->findChild<QPushButton *>(QStringLiteral("refreshBlocks"));
        QVERIFY(refresh && refresh->isVisible());
        QCOMPARE(refresh->text(), QStringLiteral("刷新数据"));
        QTest::mouseClick(refresh, Qt::LeftButton);
        const QMap<QString, int> expected{{"home/block/list", 1},     {"home/block/sale", 1},
                                          {"report/performance/list", 1}, {"home/block/sale_trend", 1},
                                          {"home/block/my_performance", 1}, {"home/block/goods_rank", 1},
                                          {"home/block/goods_exp_warn", 1}, {"home/block/customer_debt", 1}};
        // Every block asked again, then a pause in which none asks twice.
        QTRY_COMPARE_WITH_TIMEOUT(blockRequests(), expected, 15000);
        QTRY_VERIFY(allLoaded(col, 1));
        QTest::qWait(300); // a load that must not come has had its time
        QCOMPARE(blockRequests(), expected);
    }

    // A stored width of 5 loads nothing; 150 shows "...", 15 only the handle; a drag stops at
    // half the window and that width is stored.
    void widths_data() {
        QTest::addColumn<double>("stored");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<bool>("full");
        QTest::addColumn<bool>("dots");
        QTest::newRow("5") << 5.0 << false << false << false;
        QTest::newRow("15") << 15.0 << true << false << false;
        QTest::newRow("150") << 150.0 << true << false << true;
        QTest::newRow("340") << 340.0 << true << true << false;
    }
    void widths() {
        QFETCH(double, stored);
        QFETCH(bool, loads);
        QFETCH(bool, full);
        QFETCH(bool, dots);
        SpUtil::putDouble(QString::fromLatin1(dashboard::ColumnWidth::prefKey), stored);
        auto *col = new RightBlockWidget(m_frame->app.get());
        std::unique_ptr<RightBlockWidget> owner(col);
        col->show();
        QTest::qWait(200); // a load that must not come has had its time
        QTRY_COMPARE(server().requestsTo(QStringLiteral("home/block/list")).size(), loads ? 1 : 0);
        QCOMPARE(col->findChild<QPushButton *>(QStringLiteral("refreshBlocks"))->isVisible(), full);
        QCOMPARE(col->findChild<QWidget *>(QStringLiteral("blockDots"))->isVisible(), dots);
        QCOMPARE(col->width(), 10 + (stored > 20 ? int(stored) : 0));

        col->dragBy(-5000); // far towards the centre
        const double half = col->window()->width() / 2.0;
        QCOMPARE(col->columnWidth(), half);
        QCOMPARE(SpUtil::getDouble(QString::fromLatin1(dashboard::ColumnWidth::prefKey), 0), half);
    }

    // Pulling the list down at its top reloads every block's figures but not the list; a
    // short pull does nothing.
    void pullToRefreshReloadsTheBlocks() {
        auto *col = new RightBlockWidget(m_frame->app.get());
        std::unique_ptr<RightBlockWidget> owner(col);
        col->show();
        QTRY_VERIFY(allLoaded(col, 1));
        auto *pan = col->findChild<MousePanScroll *>();
        QVERIFY(pan);
        pan->dragUpdate(QPointF(0, 30));
        pan->dragEnd(QPointF());
        QTest::qWait(50); // a reload that must not start: a fixed wait is the check
        QVERIFY(allLoaded(col, 1));
        server().clearRequests();
        pan->dragUpdate(QPointF(0, 50));
        pan->dragUpdate(QPointF(0, 40));
        pan->dragEnd(QPointF());
        QTRY_VERIFY(allLoaded(col, 2));
        QTest::qWait(300); // what must not come has had its time
        QCOMPARE(blockRequests().value(QStringLiteral("home/block/list")), 0);
        QCOMPARE(blockRequests().value(QStringLiteral("home/block/sale")), 1);
    }

    // An advert with a plain link opens it securely; a "javascript:" one never reaches the
    // browser and says so.
    void advertsOpenOnlySecureLinks() {
        auto &blocks = server().store().collection("home_block").rows;
        const auto saved = blocks;
        blocks = {standin::Json{{"id", 500}, {"title", "广告"}, {"state", 1}, {"sort_id", 0}}};
        auto &ads = server().store().collection("home_ad").rows;
        ads = {standin::Json{{"id", 1}, {"title", "新品"}, {"open_url", "www.example.com/new"}},
               standin::Json{{"id", 2}, {"title", "坏链接"}, {"open_url", "javascript:alert(1)"}}};
        auto launcher = std::make_shared<testenv::FakeUrlLauncher>();
        PlatformServices::instance().registerService(launcher);
        auto *col = new RightBlockWidget(m_frame->app.get());
        std::unique_ptr<RightBlockWidget> owner(col);
        col->show();
        QList<QPushButton *> rows;
        QTRY_COMPARE((rows = col->findChildren<QPushButton *>(QStringLiteral("advert"))).size(), 2);
        QTest::mouseClick(rows[0], Qt::LeftButton);
        QCOMPARE(launcher->launched, QList<QUrl>{QUrl(QStringLiteral("https://www.example.com/new"))});
        QTest::mouseClick(rows[1], Qt::LeftButton);
        QCOMPARE(launcher->launched.size(), 1);
        QTRY_COMPARE(ToastWidget::current() ? ToastWidget::current()->text() : QString(),
                     QStringLiteral("不能用外部浏览器打开javascript:alert(1)"));
        blocks = saved;
    }

    // A row of the goods ranking opens that goods' sale totals as a tab titled with its name.
    void rankRowOpensTheGoodsTotals() {
        server().addHandler(QStringLiteral("GET"), QStringLiteral("sys/module/list"), [](const standin::Request &, standin::Server &) {
            return standin::Reply::envelope(
                0, QStringLiteral("ok"),
                nlohmann::ordered_json::array({nlohmann::ordered_json{
                    {"id", 307}, {"name", "销售货品统计"}, {"form_names", "GoodsTotalListForm,GoodsTotalInfoForm"},
                    {"formArguments", {{"totalType", "销售"}}}, {"power", true}}}));
        });
        testenv::wait(Firm::loadModuleList());
        Routes::routesList = FormRouteList::pageRoutes();
        FormTabController tabs;
        FormRoutes::installTabController(&tabs);
        const auto restore = qScopeGuard([] {
            FormRoutes::installTabController(nullptr);
            Firm::moduleList.clear();
        });
        auto *col = new RightBlockWidget(m_frame->app.get());
        std::unique_ptr<RightBlockWidget> owner(col);
        col->show();
        QPushButton *row = nullptr;
        QTRY_VERIFY((row = col->findChild<QPushButton *>(QStringLiteral("rankRow"))));
        row->click();
        QTRY_COMPARE(tabs.count(), 1);
        auto *totals = qobject_cast<GoodsTotalInfoForm *>(tabs.selectedContent());
        QVERIFY(totals);
        QVERIFY(!totals->isPurchase());
        QVERIFY(tabs.tabs().first().text.endsWith(QStringLiteral("销售详情")));
    }
};

ERP_WIDGET_TEST_MAIN(TstRightBlockWidget)

#include "tst_right_block_widget.moc"

} // namespace tst_right_block_widget
