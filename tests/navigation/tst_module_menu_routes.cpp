// labels: gui integration
// The module menu against the stand-in's demo module list: every listed module opens a real
// screen, the "单据" group opens the bill centre for its type and the system group's entries
// open their pages.
#include "widget_test_main.h"
#include "fake_services.h"
#include "forms/bill/bill_list_form.h"
#include "forms/form_routes.h"
#include "forms/form_routes_list.h"
#include "forms/home/left_menu_widget.h"
#include "forms/home/main_form.h"
#include "model/firm.h"
#include "model/login_model.h"
#include "network/dio_utils.h"
#include "pages/config/dangerous_pages.h"
#include "platform/platform_services.h"
#include "standin_fixture.h"
#include "ui/util/toast_widget.h"
#include "util/env.h"
#include "util/server_area.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_fixture.h"

#include <QFile>
#include <QtTest>

namespace tst_module_menu_routes {

namespace {
const QString kCode = QStringLiteral("13800000001");
const QString kPassword = QStringLiteral("test123");

class Wm : public testenv::FakeWindowManager {
public:
    void setPreventClose(bool) override {}
};

using Json = nlohmann::ordered_json;

// The rows of the demo module list, as the stand-in answers them.
Json demoModules() {
    QFile f(QStringLiteral(STANDIN_FIXTURES "/demo/demo_home.json"));
    if (!f.open(QIODevice::ReadOnly))
        return Json::array();
    const Json fixture = Json::parse(f.readAll().toStdString());
    for (const Json &route : fixture["routes"])
        if (route.value("path", std::string()) == "sys/module/list")
            return route["rows"];
    return Json::array();
}

MenuEntry *entryOf(LeftMenuWidget *menu, const QString &text) {
    for (MenuEntry *e : menu->panelEntries())
        if (e->text() == text)
            return e;
    return nullptr;
}
} // namespace

class TstModuleMenuRoutes : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    QPointer<MainForm> m_form;

    standin::Server &server() { return m_standin->server(); }

    void click(const QString &text) {
        MenuEntry *e = entryOf(m_form->menu(), text);
        QVERIFY2(e, qPrintable(text));
        QTest::qWait(200); // the panel's grow-in
        QVERIFY(e->isVisible());
        QTest::mouseClick(e, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() {
        ENV::isDesktop = true;
        MainForm::quit = [](int) {};
    }
    void init() {
        m_frame = std::make_unique<widgettest::Frame>();
        ToastWidget::setHost(m_frame->app.get());
        PlatformServices::instance().clear();
        auto wm = std::make_shared<Wm>();
        wm->w = m_frame->app.get();
        PlatformServices::instance().registerService(wm);
        m_standin = std::make_unique<testenv::StandinFixture>();
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_home.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        ServerArea::init();
        DioUtils::reset();
        Firm::reset();
        Routes::routesList = FormRouteList::pageRoutes();
        testenv::wait(LoginModel::setAvailableZone(kCode));
        const LoginAnswer a = testenv::wait(LoginModel::loginApp(kCode, kPassword));
        QVERIFY(testenv::wait(LoginModel::LoginProcess(a)));
        m_form = new MainForm;
        Routes::inst().removeUntil(m_form);
        QTRY_VERIFY(m_form->isVisible());
    }
    void cleanup() {
        while (DialogRoute::top())
            DialogRoute::top()->deleteLater(), QCoreApplication::processEvents();
        delete m_form;
        Firm::reset();
        m_standin.reset();
        PlatformServices::instance().clear();
        m_frame.reset();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // Every module of the demo list names a route that builds its real screen from the
    // module's arguments. 701 is the shop's sharing entry, which opens no form.
    void everyDemoModuleOpensARealScreen() {
        const Json rows = demoModules();
        QVERIFY(rows.size() > 40);
        QCOMPARE(int(Firm::moduleList.size()), int(rows.size()));
        for (const Json &row : rows) {
            const QString id = QString::number(row["id"].get<qint64>());
            const QString form = QString::fromStdString(row["form_names"].get<std::string>()).split(QLatin1Char(',')).value(0);
            if (row["id"] == 701) {
                QVERIFY(form.isEmpty());
                continue;
            }
            QVERIFY2(!form.isEmpty(), qPrintable(id));
            // Every name a module lists is a route, also those of the tabs it holds.
            for (const char *key : {"form_names", "page_names"}) {
                const QString names = QString::fromStdString(row.value(key, std::string()));
                for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    QVERIFY2(Routes::routesList.contains(QLatin1Char('/') + name), qPrintable(id + QLatin1Char(' ') + name));
            }
            std::unique_ptr<QWidget> w(FormRouteList::buildNamed(form, row.value("formArguments", Json())));
            QVERIFY2(!qobject_cast<PlaceholderForm *>(w.get()), qPrintable(id + QLatin1Char(' ') + form));
            QCOMPARE(Routes::pageName(w.get()), form);
        }
    }

    // Each entry of the "单据" group opens the bill centre as a tab, narrowed to its type.
    void billGroupOpensTheBillCentre_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("type"); // 0: all types
        QTest::newRow("全部") << QStringLiteral("全部") << qint64(0);
        QTest::newRow("收款单") << QStringLiteral("收款单") << qint64(13);
        QTest::newRow("进货单") << QStringLiteral("进货单") << qint64(1);
        QTest::newRow("付款单") << QStringLiteral("付款单") << qint64(14);
        QTest::newRow("进货退货单") << QStringLiteral("进货退货单") << qint64(2);
        QTest::newRow("进货订单") << QStringLiteral("进货订单") << qint64(3);
        QTest::newRow("销售单") << QStringLiteral("销售单") << qint64(4);
        QTest::newRow("销售退货单") << QStringLiteral("销售退货单") << qint64(5);
        QTest::newRow("销售订单") << QStringLiteral("销售订单") << qint64(6);
    }
    void billGroupOpensTheBillCentre() {
        QFETCH(QString, text);
        QFETCH(qint64, type);
        FormTabController *tabs = m_form->tabController();
        const int before = tabs->count();
        m_form->menu()->showGroup(7);
        click(text);
        QTRY_COMPARE(tabs->count(), before + 1);
        auto *list = qobject_cast<BillListForm *>(tabs->selectedContent());
        QVERIFY(list);
        QCOMPARE(tabs->tabs().last().text, QStringLiteral("单据中心"));
        if (type == 0)
            QVERIFY(!list->inputs().typeList);
        else
            QCOMPARE(list->inputs().typeList, std::optional<QList<qint64>>(QList<qint64>{type}));
        QVERIFY(!ToastWidget::current() || ToastWidget::current()->text() != QStringLiteral("功能暂未开放"));
    }

    // The system group's window entries open their pages; none says "功能暂未开放".
    void systemEntryOpensItsPage() {
        m_form->menu()->showGroup(8);
        click(QStringLiteral("数据备份"));
        QTRY_COMPARE(FormRoutes::windows().size(), 1);
        QVERIFY(qobject_cast<SysBackupPage *>(FormRoutes::windows()[0]->page()));
        QVERIFY(!entryOf(m_form->menu(), QStringLiteral("空模块")));
    }
};

ERP_WIDGET_TEST_MAIN(TstModuleMenuRoutes)

#include "tst_module_menu_routes.moc"

} // namespace tst_module_menu_routes
