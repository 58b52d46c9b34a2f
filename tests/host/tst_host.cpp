// labels: gui
#include "widget_test_main.h"
#include "app_delegate.h"
#include "forms/report/bill/bill_total_form.h"
#include "forms/report/stock/stock_trend_form.h"
#include "main/my_app.h"
#include "main_host_window.h"
#include "model/config/firm.h"
#include "standin_fixture.h"
#include "standin_report_routes.h"
#include "standin_stock_routes.h"
#include "test_env.h"
#include "ui/platform/desktop_services.h"
#include "platform/platform_services.h"
#include "widgets/button/ex_check_box.h"

#include <QTabWidget>
#include <QtTest>

namespace tst_host {

class TstHost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { PlatformServices::instance().clear(); }

    void registersTheServicesInOrder() {
        MainHostWindow w;
        w.resize(900, 650);
        const QRect before = w.geometry();
        w.awakeFromNib();
        QCOMPARE(w.geometry(), before); // the content keeps the created frame
        QCOMPARE(w.centralWidget(), static_cast<QWidget *>(w.appView()));
        const QStringList keys = PlatformServices::instance().keys();
        QCOMPARE(keys.size(), 18);
        QCOMPARE(keys, desktopServiceKeys());
        QCOMPARE(keys.first(), QStringLiteral("BarcodeScannerPlugin"));
        QCOMPARE(keys.indexOf(QStringLiteral("ConnectivityPlugin")), 3);
        QCOMPARE(keys.indexOf(QStringLiteral("PreferencesPlugin")), 15);
        QCOMPARE(keys.last(), QStringLiteral("WindowManagerPlugin"));
        QVERIFY(platform<WindowManagerService>()->available());
        QVERIFY(!PlatformServices::instance().get<UnavailableService>()->available());
    }

    void windowStaysHiddenUntilTheAppShowsIt() {
        MainHostWindow w;
        w.awakeFromNib();
        w.show();
        QCoreApplication::processEvents();
        QVERIFY(!w.isVisible());
        platform<WindowManagerService>()->show();
        QVERIFY(w.isVisible());
    }

    void closingTheLastWindowKeepsTheProcess() {
        AppDelegate delegate(*qApp);
        QVERIFY(!QGuiApplication::quitOnLastWindowClosed());
        auto *w = new MainHostWindow;
        w->awakeFromNib();
        platform<WindowManagerService>()->show();
        QTimer::singleShot(0, w, [w] { w->close(); });
        QTimer::singleShot(300, qApp, [] { QCoreApplication::exit(7); });
        const int rc = QCoreApplication::exec();
        QCOMPARE(rc, 7); // the close did not end the event loop
        QVERIFY(!w->isVisible());
        delete w;
    }

    void preventedCloseGoesToTheApplication() {
        MainHostWindow w;
        w.awakeFromNib();
        auto *wm = platform<WindowManagerService>();
        wm->show();
        int asked = 0;
        wm->setPreventClose(true);
        wm->onCloseRequested = [&asked] { ++asked; };
        w.close();
        QCOMPARE(asked, 1);
        QVERIFY(w.isVisible());
    }

    // The program quits with report tabs open: what their close writes is in the preferences
    // file when the run has ended.
    void quitWithReportTabsOpen() {
        testenv::PrefsFixture prefs;
        testenv::StandinFixture standin;
        standin::installReportRoutes(standin.server());
        standin::installStockRoutes(standin.server());
        FirmData record;
        record.firmId = 1001;
        record.userId = 3001;
        record.viewCostPrice = true;
        Firm::signIn(record);
        standin.signIn();
        auto window = std::make_unique<MainHostWindow>();
        auto *tabs = new QTabWidget;
        window->setCentralWidget(tabs);
        auto *totals = new BillTotalForm(BillType::Sale);
        auto *trend = new StockTrendForm;
        tabs->addTab(totals, QStringLiteral("BillTotalForm"));
        tabs->addTab(trend, QStringLiteral("StockTrendForm"));
        window->resize(1200, 700);
        QMainWindow &shown = *window;
        shown.QMainWindow::setVisible(true);
        auto *boxes = totals->findChild<CheckBoxList *>(QStringLiteral("billTotalGroups"));
        QVERIFY(boxes);
        QTest::mouseClick(boxes->boxes().at(2), Qt::LeftButton); // 仓库
        QTRY_COMPARE(boxes->selection(), QList<int>{2});
        trend->plusDay();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCOMPARE(QCoreApplication::exec(), 0);
        endHostRun(std::move(window));
        const auto stored = nlohmann::ordered_json::parse(prefs.fileText().toStdString(), nullptr, false);
        QVERIFY(stored.is_object());
        QCOMPARE(stored.value("billTotalGroup_4", nlohmann::ordered_json()), nlohmann::ordered_json("2"));
        QCOMPARE(stored.value("futureDays", nlohmann::ordered_json()), nlohmann::ordered_json(21));
        Firm::reset();
    }
};

ERP_WIDGET_TEST_MAIN(TstHost)

#include "tst_host.moc"

} // namespace tst_host
