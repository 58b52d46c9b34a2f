// labels: gui
#include "widget_test_main.h"
#include "app_delegate.h"
#include "main/my_app.h"
#include "main_host_window.h"
#include "ui/platform/desktop_services.h"
#include "platform/platform_services.h"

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
};

ERP_WIDGET_TEST_MAIN(TstHost)

#include "tst_host.moc"

} // namespace tst_host
