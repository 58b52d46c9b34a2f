// labels: gui
#include "widget_test_main.h"
#include "fake_services.h"
#include "main/app_main.h"
#include "main/my_app.h"
#include "util/startup_hooks.h"
#include "test_env.h"
#include "ui/platform/desktop_services.h"
#include "util/dialog_hooks.h"
#include "util/env.h"

#include <QDir>
#include <QtTest>

namespace tst_startup {

using namespace testenv;

class TstStartup : public QObject {
    Q_OBJECT

    StartupHooks m_saved;
    std::shared_ptr<FakeConnectivity> m_net;
    std::shared_ptr<FakeWindowManager> m_wm;
    QTemporaryDir m_tmp;
    QStringList m_trace;
    QStringList m_tips;
    QString m_language = QStringLiteral("zh_CN");
    std::function<QCoro::Task<void>(TipsRequest)> m_savedTips;

    void runStartup(AppView &view) {
        Q_UNUSED(view);
        QCoro::waitFor(appMain());
        QTRY_VERIFY(m_wm->shown);
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase() {
        m_saved = startupHooks();
        m_savedTips = DialogHooks::showTips;
    }

    void init() {
        m_trace.clear();
        m_tips.clear();
        m_language = QStringLiteral("zh_CN");
        PlatformServices::instance().clear();
        m_net = std::make_shared<FakeConnectivity>();
        m_wm = std::make_shared<FakeWindowManager>();
        PlatformServices::instance().registerService(m_net);
        PlatformServices::instance().registerService(std::make_shared<FakePackageInfo>());
        PlatformServices::instance().registerService(std::make_shared<FakePathProvider>(m_tmp.path()));
        PlatformServices::instance().registerService(m_wm);
        auto &h = startupHooks();
        h = m_saved;
        h.initServerArea = [this] { m_trace << "initServerArea"; };
        h.createCos = [this] { m_trace << "createCos"; };
        h.loadSystemFont = [this] { m_trace << "loadSystemFont"; };
        h.initLanguage = [this]() -> QCoro::Task<void> {
            m_trace << "initLanguage";
            co_return;
        };
        h.initPrintFonts = [this] { m_trace << "initPrintFonts"; };
        h.loadTradeList = [this] { m_trace << "loadTradeList"; };
        h.installRoutes = [this] { m_trace << "installRoutes"; };
        h.languageCode = [this] { return m_language; };
        h.firstScreen = [this](QWidget *parent) -> QWidget * {
            m_trace << "firstScreen";
            return new LoginPlaceholder(parent);
        };
        DialogHooks::showTips = [this](TipsRequest r) -> QCoro::Task<void> {
            m_trace << "tips";
            m_tips << r.content;
            co_return;
        };
        ENV::packageInfo.reset();
        ENV::tempImageDir.reset();
    }

    void cleanup() {
        SpUtil::reset();
        PlatformServices::instance().clear();
    }

    void cleanupTestCase() {
        startupHooks() = m_saved;
        DialogHooks::showTips = m_savedTips;
    }

    void startsInOrder() {
        PrefsFixture prefs;
        SpUtil::putObject(QStringLiteral("windowPosition"), {{"width", 600}, {"height", 400}, {"x", 900}, {"y", 300}});
        AppView view;
        runStartup(view);
        QCOMPARE(m_trace, (QStringList{"initServerArea", "createCos", "initLanguage", "initPrintFonts",
                                       "loadTradeList", "installRoutes", "firstScreen"}));
        QCOMPARE(m_wm->calls, (QStringList{"ensureInitialized", "setPosition 2,300", "setMinimumSize 680x480",
                                           "waitUntilReadyToShow 1260x400", "show", "focus"}));
        QVERIFY(ENV::isDesktop);
        QVERIFY(ENV::packageInfo);
        QCOMPARE(ENV::packageInfo->version, QStringLiteral("5.5.0")); // not the package's own 9.9.9
        QCOMPARE(ENV::packageInfo->buildNumber, QStringLiteral("42"));
        QVERIFY(ENV::packageInfo->buildSignature.isEmpty());
        QTRY_VERIFY(ENV::tempImageDir.has_value());
        QCOMPARE(*ENV::tempImageDir, m_tmp.path() + QStringLiteral("/media/"));
        QVERIFY(QDir(*ENV::tempImageDir).exists());
        QVERIFY(m_tips.isEmpty());
        QVERIFY(view.findChild<LoginPlaceholder *>());
    }

    // "--compact" on the command line: the desktop flag unset, no desktop print fonts, the window
    // at a phone's proportions with a minimum that lets it be so; closing it leaves the desktop
    // window's record as it was.
    void compactFromTheCommandLine() {
        PrefsFixture prefs;
        const SpUtil::Json record = {{"width", 1300}, {"height", 800}, {"x", 40}, {"y", 30}};
        SpUtil::putObject(QStringLiteral("windowPosition"), record);
        QVERIFY(ENV::layoutOf({QStringLiteral("quenlo-erp")}) == ENV::Layout::desktop);
        const ENV::Layout layout = ENV::layoutOf({QStringLiteral("quenlo-erp"), QStringLiteral("--compact")});
        QVERIFY(layout == ENV::Layout::compact);
        AppView view;
        QWidget window;
        m_wm->w = &window;
        QCoro::waitFor(appMain(layout));
        QTRY_VERIFY(m_wm->shown);
        QVERIFY(!ENV::isDesktop);
        QCOMPARE(m_trace, (QStringList{"initServerArea", "createCos", "initLanguage", "loadTradeList", "installRoutes",
                                       "firstScreen"}));
        QCOMPARE(m_wm->calls, (QStringList{"ensureInitialized", "setPosition 40,30", "setMinimumSize 320x480",
                                           "waitUntilReadyToShow 420x860", "show", "focus"}));
        window.resize(420, 860);
        QVERIFY(m_wm->onCloseRequested);
        m_wm->onCloseRequested();
        QCOMPARE(SpUtil::getObject(QStringLiteral("windowPosition")).value_or(SpUtil::Json()), record);
        m_wm->onCloseRequested = nullptr;
        m_wm->w = nullptr;
        ENV::isDesktop = true;
    }

    void offlineShowsTipsOverTheFirstScreenAndNoTradeList() {
        PrefsFixture prefs;
        m_net->kinds = {ConnectivityKind::None};
        AppView view;
        runStartup(view);
        QTRY_COMPARE(m_tips.size(), 1);
        QCOMPARE(m_tips.first(), QStringLiteral("网络连接失败！软件将无法使用，请检查手机网络。"));
        QVERIFY(!m_trace.contains("loadTradeList"));
        QVERIFY(m_trace.indexOf("firstScreen") < m_trace.indexOf("tips"));
        QTest::qWait(20); // what must not come has had its time
        QCOMPARE(m_tips.size(), 1); // once
    }

    void systemFontOnlyWhenAsked() {
        PrefsFixture prefs;
        SpUtil::putBool(QStringLiteral("userSysFont"), true);
        AppView view;
        runStartup(view);
        QVERIFY(m_trace.indexOf("loadSystemFont") > m_trace.indexOf("createCos"));
        QVERIFY(m_trace.indexOf("loadSystemFont") < m_trace.indexOf("initLanguage"));
    }

    void textScale_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("stored"); // 0: none stored
        QTest::addColumn<double>("scale");
        QTest::newRow("th") << "th" << 0.0 << 14.0 / 15.0;
        QTest::newRow("zh_TW") << "zh_TW" << 0.0 << 1.0;
        QTest::newRow("zh_CN") << "zh_CN" << 0.0 << 1.0;
        QTest::newRow("en_US") << "en_US" << 0.0 << 14.0 / 15.0;
        QTest::newRow("stored wins") << "en_US" << 1.2 << 1.2;
    }
    void textScale() {
        QFETCH(QString, language);
        QFETCH(double, stored);
        QFETCH(double, scale);
        PrefsFixture prefs;
        if (stored > 0)
            SpUtil::putDouble(QStringLiteral("fontScaleFactor"), stored);
        m_language = language;
        const double before = QApplication::font().pointSizeF();
        AppView view;
        runStartup(view);
        QCOMPARE(ENV::fontScaleFactor, scale);
        Q_UNUSED(before);
    }

    // The real check reads the machine's links: only one that is up, running, carries an
    // address and is not the loopback counts; none of them is "no connection".
    void connectivityKindsOfLinks() {
        const NetworkLink lo{QNetworkInterface::Loopback, true, true, true, true};
        const NetworkLink eth{QNetworkInterface::Ethernet, true, true, false, true};
        const NetworkLink wifi{QNetworkInterface::Wifi, true, true, false, true};
        const NetworkLink tun{QNetworkInterface::Virtual, true, true, false, true};
        NetworkLink cableOut = eth;
        cableOut.running = false;
        NetworkLink down = wifi;
        down.up = false;
        NetworkLink noAddress = eth;
        noAddress.hasAddress = false;
        using K = ConnectivityKind;
        const struct {
            const char *name;
            QList<NetworkLink> links;
            QList<K> kinds;
        } cases[] = {
            {"nothing", {}, {K::None}},
            {"loopback only", {lo}, {K::None}},
            {"cable out, wifi down, no address", {lo, cableOut, down, noAddress}, {K::None}},
            {"ethernet", {lo, eth}, {K::Ethernet}},
            {"wifi then ethernet, once each", {wifi, lo, eth, eth}, {K::Wifi, K::Ethernet}},
            {"tunnel", {lo, tun}, {K::Other}},
        };
        for (const auto &c : cases) {
            const QList<K> kinds = connectivityKindsOf(c.links);
            if (kinds != c.kinds)
                QFAIL(c.name);
        }
    }

    void unknownPageShowsItsTexts() {
        UnknownPage page;
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("未知页面"));
        QCOMPARE(page.findChild<QLabel *>(QStringLiteral("message"))->text(), QStringLiteral("页面没有找到，请升级最新版本"));
    }

    void restartRebuildsTheSubtree() {
        int built = 0;
        RestartWidget r([&built](QWidget *parent) {
            ++built;
            return new QLabel(QStringLiteral("x"), parent);
        });
        QPointer<QWidget> first = r.child();
        auto *inner = new QWidget(r.child());
        RestartWidget::restartApp(inner);
        QCOMPARE(built, 2);
        QCOMPARE(r.key(), 2);
        QVERIFY(r.child() != first);
        QTRY_VERIFY(first.isNull());
    }
};

ERP_WIDGET_TEST_MAIN(TstStartup)

#include "tst_startup.moc"

} // namespace tst_startup
