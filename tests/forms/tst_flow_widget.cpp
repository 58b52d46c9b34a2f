// labels: gui integration
// The desktop module flow chart: the "定制" button on the first page only, paging by a drag's
// speed, fixed places that stay when a module is missing, the firm's colour name, and a long
// press that changes the often-used modules on the service and reloads the first page.
#include "widget_test_main.h"
#include "forms/home/flow_widget.h"
#include "model/config/firm.h"
#include "model/home/module_model.h"
#include "standin_admin_routes.h"
#include "standin_fixture.h"
#include "util/env.h"
#include "util/state_notify.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/tovana/module_flow.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QSignalSpy>
#include <QVariantAnimation>
#include <QtTest>

namespace tst_flow_widget {

using Json = nlohmann::ordered_json;

namespace {
ModuleData flowModule(qint64 id, std::optional<qint64> sortId = std::nullopt) {
    ModuleData m;
    m.id = id;
    m.name = QStringLiteral("模块%1").arg(id);
    m.formNames = QStringLiteral("Form%1").arg(id);
    m.power = true;
    m.sortId = sortId;
    return m;
}

QWidget *flowTileOf(FlowWidget &flow, qint64 id, int page = 1) {
    return flow.pageWidget(page)->findChild<QWidget *>(QStringLiteral("module%1").arg(id));
}

void closeFlowDialogs() {
    for (DialogRoute *r : DialogRoute::stack())
        r->pop();
    QTest::qWait(20); // the closed screens are deleted before the next test
}
} // namespace

class TstFlowWidget : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;

    void firmModules(bool with111) {
        Firm::moduleList.clear();
        for (qint64 id : {101, 102, 103, 105, 106, 107, 108, 109, 110, 401, 402})
            Firm::moduleList.insert(id, flowModule(id));
        if (with111)
            Firm::moduleList.insert(111, flowModule(111));
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1000, 700));
        ENV::isDesktop = true;
    }
    void init() { Firm::reset(); }
    void cleanup() {
        closeFlowDialogs();
        Toast::dismissAll();
    }
    void cleanupTestCase() { Firm::reset(); }

    void customOnlyOnTheFirstPage() {
        firmModules(true);
        FlowWidget flow;
        flow.resize(900, 400);
        flow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&flow));
        QVERIFY(flow.oftenModules().isEmpty());
        QVERIFY(moduleflow::tileIds(flow.pageWidget(0)).isEmpty());
        QVERIFY(flow.customButton()->isVisible());
        QTest::mouseClick(flow.tabs().at(3), Qt::LeftButton);
        QCOMPARE(flow.currentPage(), 3);
        QVERIFY(!flow.customButton()->isVisible());
        QVERIFY(flow.pageWidget(3)->isVisible());
        QCOMPARE(flow.pageWidget(3)->x(), 0);
        QTest::mouseClick(flow.tabs().at(0), Qt::LeftButton);
        QVERIFY(flow.customButton()->isVisible());
        QCOMPARE(flow.tabs().at(7)->text(), QStringLiteral("如何开始 ?"));
    }

    void releaseSpeedPicksThePage_data() {
        QTest::addColumn<int>("current");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<int>("page");
        QTest::newRow("+150 back") << 2 << 2.3 << 150.0 << 1;
        QTest::newRow("-150 on") << 2 << 1.8 << -150.0 << 3;
        QTest::newRow("50 nearest, stays") << 2 << 2.4 << 50.0 << 2;
        QTest::newRow("50 nearest, next") << 2 << 2.6 << 50.0 << 3;
        QTest::newRow("first page back") << 0 << 0.0 << 150.0 << 0;
        QTest::newRow("last page on") << 7 << 7.0 << -150.0 << 7;
    }
    void releaseSpeedPicksThePage() {
        QFETCH(int, current);
        QFETCH(double, position);
        QFETCH(double, velocity);
        QFETCH(int, page);
        QCOMPARE(FlowWidget::pageAfterDrag(current, position, velocity), page);
    }

    // A quick drag to the left on "货品" slides to "进货" over 500 ms; the tiles get no click.
    void fastDragPagesOn() {
        firmModules(true);
        FlowWidget flow;
        flow.resize(900, 400);
        flow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&flow));
        flow.setPage(1);
        QWidget *page = flow.pageWidget(1);
        QTest::mousePress(page, Qt::LeftButton, {}, QPoint(600, 300));
        for (int x = 560; x >= 360; x -= 40) {
            QTest::qWait(5); // a drag at a hand's pace
            QTest::mouseMove(page, QPoint(x, 300));
        }
        QTest::mouseRelease(page, Qt::LeftButton, {}, QPoint(360, 300));
        QCOMPARE(flow.currentPage(), 2);
        QCOMPARE(flow.slide()->duration(), 500);
        QCOMPARE(flow.slide()->easingCurve().type(), QEasingCurve::OutCirc);
        QTRY_COMPARE(flow.pageWidget(2)->x(), 0);
    }

    // Module 111 missing: its box keeps its size and place, the arrow before it stays.
    void missingModuleKeepsItsBox() {
        firmModules(true);
        FlowWidget full;
        full.resize(900, 400);
        QVERIFY(full.pageWidget(1)); // drawn from the list it had
        firmModules(false);
        FlowWidget lacking;
        lacking.resize(900, 400);
        QWidget *withTile = flowTileOf(full, 111);
        QWidget *emptyTile = flowTileOf(lacking, 111);
        QVERIFY(withTile && emptyTile);
        QVERIFY(moduleflow::iconOf(withTile)->present());
        QVERIFY(!moduleflow::iconOf(emptyTile)->present());
        QVERIFY(!moduleflow::iconOf(emptyTile)->button());
        QCOMPARE(emptyTile->size(), withTile->size());
        QCOMPARE(emptyTile->mapTo(lacking.pageWidget(1), QPoint()), withTile->mapTo(full.pageWidget(1), QPoint()));
        auto *arrow = lacking.pageWidget(1)->findChild<QWidget *>(QStringLiteral("arrow:desktop/6-4"));
        QVERIFY(arrow);
        QCOMPARE(arrow->width(), 172);
        QCOMPARE(moduleflow::tileIds(lacking.pageWidget(1)), (QList<qint64>{102, 107, 110, 101, 111, 108, 109, 103, 105, 106}));
    }

    void colourTileCarriesTheFirmsName() {
        firmModules(true);
        FirmDataConfig config;
        config.colorTypeName = QStringLiteral("色系");
        config.sizeTypeName = QStringLiteral("码段");
        Firm::config = config;
        FlowWidget flow;
        QCOMPARE(moduleflow::iconOf(flowTileOf(flow, 105))->shownName(), QStringLiteral("色系"));
        QCOMPARE(moduleflow::iconOf(flowTileOf(flow, 106))->shownName(), QStringLiteral("码段"));
        QCOMPARE(flowTileOf(flow, 105)->size(), QSize(66 + 30, 85 + 10));
    }

    // A confirmed long press: the service changes the list, the event goes out and the first
    // page shows the reloaded often-used modules.
    void longPressChangesTheOftenPage() {
        testenv::StandinFixture standin;
        standin::installAdminRoutes(standin.server());
        QVERIFY(standin->loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_home.json")));
        Firm::data.firmId = 1001;
        Firm::data.tradeId = 1;
        standin.signIn();
        QVERIFY(testenv::wait(ModuleModel::saveOftenModule({402})));
        Firm::moduleList = testenv::wait(ModuleModel::loadModuleList());
        FlowWidget flow;
        flow.resize(900, 400);
        flow.show();
        QCOMPARE(moduleflow::tileIds(flow.pageWidget(0)), QList<qint64>{402});
        QVERIFY(!flow.findChild<QWidget *>(QStringLiteral("flowPage7"))); // built when first shown
        int events = 0;
        QObject owner;
        StateNotify::inst().listen(QStringLiteral("refreshOftenModule"), &owner, [&events](const QVariant &) { ++events; });
        QSignalSpy reloaded(&flow, &FlowWidget::reloaded);

        ModuleIcon *icon = moduleflow::iconOf(flowTileOf(flow, 101));
        QVERIFY(icon && icon->button()->params().onLongPress);
        auto task = icon->longPress();
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<ConfirmDialog *>());
        QTest::mouseClick(DialogRoute::top()->findChild<ConfirmDialog *>()->confirmButton(), Qt::LeftButton);
        testenv::wait(std::move(task));
        const auto posts = standin->requestsTo(QStringLiteral("sys/module/to_often"));
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json().dump(), std::string(R"({"module_id":101,"often":true})"));
        QCOMPARE(events, 1);
        QVERIFY(reloaded.wait(5000));
        QCOMPARE(moduleflow::tileIds(flow.pageWidget(0)), (QList<qint64>{402, 101}));
        QCOMPARE(flow.oftenModules().size(), 2);
        Firm::reset();
    }
};

ERP_WIDGET_TEST_MAIN(TstFlowWidget)

#include "tst_flow_widget.moc"

} // namespace tst_flow_widget
