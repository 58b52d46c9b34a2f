// labels: integration
// Regions: the verdict texts, the start-up choice, the switch, and the speed test against
// the stand-in (one region pointed at a closed port).
#include "model/core_wiring.h"
#include "network/dio_utils.h"
#include "network/session_hooks.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/server_area.h"

#include <QTcpServer>
#include <QtTest>

namespace tst_server_area {

using Json = nlohmann::ordered_json;

class TstServerArea : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    SessionHooks m_saved;
    QString m_storeBase;

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        m_saved = sessionHooks();
        sessionHooks().setStoreBase = [this](const QString &s) { m_storeBase = s; };
    }
    void cleanupTestCase() {
        sessionHooks() = m_saved;
        m_standin.reset();
        m_prefs.reset();
    }
    void init() { SpUtil::remove(QStringLiteral("serverAreaKey")); }

    void responseStr_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("under way") << qint64(-1) << "测试中...";
        QTest::newRow("not measured") << qint64(0) << "未知...";
        QTest::newRow("1") << qint64(1) << "较快(1毫秒)";
        QTest::newRow("700") << qint64(700) << "较快(700毫秒)";
        QTest::newRow("701") << qint64(701) << "较慢(701毫秒)";
        QTest::newRow("5000") << qint64(5000) << "较慢(5000毫秒)";
        QTest::newRow("5001") << qint64(5001) << "超时(5001毫秒)";
        QTest::newRow("failed") << qint64(9999) << "超时(9999毫秒)";
    }
    void responseStr() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        Area a;
        a.responseTime = ms;
        QCOMPARE(a.responseStr(), text);
    }

    void listAndAddresses() {
        const auto &l = ServerArea::list();
        QCOMPARE(l.size(), 3);
        QCOMPARE(l[0].key, QStringLiteral("china"));
        QCOMPARE(l[0].name, QStringLiteral("中国大陆"));
        QCOMPARE(l[1].key, QStringLiteral("sgp"));
        QCOMPARE(l[2].icon, QStringLiteral("other/europe"));
        // From the settings the stand-in wrote.
        QCOMPARE(l[1].apiUrl, m_standin->server().apiRoot(QStringLiteral("sgp")));
        QVERIFY(l[1].mallUrl.endsWith(QLatin1String("sgp/mall/")));
        // The image host takes the service's scheme: the stand-in is plain http.
        QCOMPARE(l[0].cosUrl(), QStringLiteral("http://127.0.0.1:%1").arg(m_standin->server().port()));
    }

    void startupChoice_data() {
        QTest::addColumn<QString>("stored"); // "" none
        QTest::addColumn<QString>("current");
        QTest::newRow("first start") << "" << "china";
        QTest::newRow("stored sgp") << "sgp" << "sgp";
        QTest::newRow("unknown key") << "mars" << "china";
    }
    void startupChoice() {
        QFETCH(QString, stored);
        QFETCH(QString, current);
        if (!stored.isEmpty())
            SpUtil::putString(QStringLiteral("serverAreaKey"), stored);
        ServerArea::init();
        QCOMPARE(ServerArea::currArea().key, current);
        // The stored text is kept even when no region has it: the sign-in form does not ask again.
        QCOMPARE(ServerArea::savedKey(), stored.isEmpty() ? std::nullopt : std::optional<QString>(stored));
        QCOMPARE(m_storeBase, ServerArea::currArea().storeUrl);
    }

    void changeArea() {
        ServerArea::init();
        DioUtils::setBaseUrl(ServerArea::currArea().apiUrl + QStringLiteral("firm_zone/v1/"));
        ServerArea::changeArea(ServerArea::list()[1]);
        QCOMPARE(ServerArea::currArea().key, QStringLiteral("sgp"));
        QCOMPARE(ServerArea::savedKey(), std::optional<QString>(QStringLiteral("sgp")));
        QCOMPARE(SpUtil::getString(QStringLiteral("serverAreaKey")), std::optional<QString>(QStringLiteral("sgp")));
        QCOMPARE(DioUtils::baseUrl(), m_standin->server().apiRoot(QStringLiteral("sgp")) + QStringLiteral("globle_zone/v1/"));
        QCOMPARE(m_storeBase, ServerArea::currArea().storeUrl);
        ServerArea::changeArea(ServerArea::list()[0]);
    }

    void speedTest() {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        closed.close();
        Json extra = {{"area.us.apiUrl", QStringLiteral("http://127.0.0.1:%1/us/").arg(port).toStdString()}};
        m_standin->writeConfig(extra);
        // One region is slow: the others' results arrive first and each lands in its own region.
        standin::Fault slow;
        slow.kind = standin::Fault::Kind::Stall;
        slow.path = QStringLiteral("sys/login/trade");
        slow.delayMs = 150;
        m_standin->server().addFault(slow);
        m_standin->server().clearRequests();

        const QString before = QStringLiteral("http://127.0.0.1:1/keep/v1/");
        DioUtils::setBaseUrl(before);
        QObject context;
        int rebuilds = 0;
        ServerArea::refreshResponseTime(&context, [&rebuilds] { ++rebuilds; });
        QCOMPARE(DioUtils::baseUrl(), before);
        QCOMPARE(rebuilds, 1);
        for (const auto &a : ServerArea::list())
            QCOMPARE(a.responseTime, qint64(-1));
        QTRY_VERIFY(std::none_of(ServerArea::list().begin(), ServerArea::list().end(),
                                 [](const Area &a) { return a.responseTime == -1; }));
        QCOMPARE(rebuilds, 4);
        QCOMPARE(ServerArea::list()[2].responseTime, qint64(9999));
        QVERIFY(ServerArea::list()[0].responseTime < 9999);
        QVERIFY(ServerArea::list()[1].responseTime < 9999);
        // Each measurement went to its own region, signed.
        QStringList regions;
        for (const auto &r : m_standin->server().requests()) {
            QVERIFY(r.verdict == QLatin1String("ok") || r.verdict == QLatin1String("fault")); // the slow one
            regions << r.region;
        }
        regions.sort();
        QCOMPARE(regions, (QStringList{QStringLiteral("china"), QStringLiteral("sgp")}));
        QCOMPARE(DioUtils::connectTimeoutMs(), 8000);
        QCoro::waitFor(DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("test/public")));
        QCOMPARE(DioUtils::connectTimeoutMs(), 15000);

        // A region answering another status than 200 counts as failed; a gone screen is not rebuilt.
        standin::Fault notFound;
        notFound.kind = standin::Fault::Kind::Status;
        notFound.status = 404;
        notFound.path = QStringLiteral("sys/login/trade");
        m_standin->server().addFault(notFound);
        DioUtils::setBaseUrl(ServerArea::list()[0].baseUrl());
        QCOMPARE(QCoro::waitFor(DioUtils::testServerResponseTime()), qint64(9999));
        m_standin->writeConfig();
    }
};

QTEST_GUILESS_MAIN(TstServerArea)

#include "tst_server_area.moc"

} // namespace tst_server_area
