// labels: gui
// The in-app web page: the embedded web view where the build has one, else the address and
// the system browser; only web addresses are shown either way.
#include "widget_test_main.h"
#include "fake_services.h"
#include "pages/web_page.h"
#include "platform/platform_services.h"
#include "platform/services.h"

#include <QLabel>
#include <QUrl>
#include <QtTest>

namespace tst_web_page {

// The system's web engine deletes some of its own objects with a mismatched size, which the
// address sanitizer of the test build would stop at; that check is off for this test only.
extern "C" const char *__asan_default_options() { return "new_delete_type_mismatch=0"; }

class TstWebPage : public QObject {
    Q_OBJECT
    std::shared_ptr<testenv::FakeUrlLauncher> m_launcher;

private Q_SLOTS:
    void init() {
        m_launcher = std::make_shared<testenv::FakeUrlLauncher>();
        PlatformServices::instance().registerService(m_launcher);
    }

    void showsTheAddress_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("web");
        // Loopback only: nothing leaves the machine.
        QTest::newRow("agreement") << QStringLiteral("http://127.0.0.1:9/agreement.html") << true;
        QTest::newRow("not a web address") << QStringLiteral("javascript:alert(1)") << false;
    }
    void showsTheAddress() {
        QFETCH(QString, url);
        QFETCH(bool, web);
        WebPage page(url, QStringLiteral("用户协议"));
        page.resize(800, 600);
        page.show();
        QTRY_COMPARE(page.findChild<QLabel *>(QStringLiteral("webTitle"))->text(), QStringLiteral("用户协议"));
        if (WebPage::embedded()) {
            QObject *view = page.findChild<QWidget *>(QStringLiteral("webView"));
            QVERIFY(view);
            QCOMPARE(view->property("url").toUrl().isEmpty(), !web);
            QVERIFY(m_launcher->launched.isEmpty()); // shown in the window, not in the browser
        } else {
            QCOMPARE(page.findChild<QLabel *>(QStringLiteral("webAddress"))->text(), url);
            QCOMPARE(m_launcher->launched, web ? QList<QUrl>{QUrl(url)} : QList<QUrl>{});
            page.hide();
            page.show();
            QCOMPARE(m_launcher->launched.size(), web ? 1 : 0); // once per page
        }
    }
};

ERP_WIDGET_TEST_MAIN(TstWebPage)

#include "tst_web_page.moc"

} // namespace tst_web_page
