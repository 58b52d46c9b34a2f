// labels: integration
// HTTP 401: one token refresh and one repeat; a refused refresh ends the session once,
// however many requests were refused, and drops them without a callback.
#include "model/core_wiring.h"
#include "network/dio_utils.h"
#include "network/intercept.h"
#include "network/session_hooks.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/dialog_hooks.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QtTest>

namespace tst_token_refresh {

using Json = nlohmann::ordered_json;
using standin::Fault;

class TstTokenRefresh : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    SessionHooks m_savedHooks;
    std::function<QCoro::Task<void>(TipsRequest)> m_savedTips;
    QStringList m_dialogs;
    int m_backToLogin = 0;
    int m_dialogMs = 0;
    std::optional<QString> m_sessionToken;

    standin::Server &server() { return m_standin->server(); }

    // Callbacks of one request, to tell "completed" from "silently dropped".
    struct Result {
        bool success = false;
        bool error = false;
        std::optional<qint64> code;
    };
    QCoro::Task<void> request(Result &r, const QString &path = QStringLiteral("test/echo")) {
        return DioUtils::requestNetwork<Json>(
            Method::GET, path, Json{{"page", 1}}, std::nullopt,
            [&r](const Json &, std::optional<qint64> c) {
                r.success = true;
                r.code = c;
            },
            [&r](std::optional<qint64> c, std::optional<QString>, const std::optional<Json> &) {
                r.error = true;
                r.code = c;
            });
    }
    // "test/slow" answers 401 after 300 ms.
    void refuseSlowly() {
        Fault slow;
        slow.kind = Fault::Kind::Stall;
        slow.path = QStringLiteral("test/slow");
        slow.delayMs = 300;
        server().addFault(slow);
        server().addHandler(QString(), QStringLiteral("test/slow"), [](const standin::Request &, standin::Server &) {
            standin::Reply r = standin::Reply::envelope(-401, QStringLiteral("登录已失效"));
            r.status = 401;
            return r;
        }, false);
    }
    int liveReplies() const {
        int n = 0;
        for (auto *m : {HttpTransport::mainClient(), HttpTransport::refreshClient()})
            n += int(m->findChildren<QNetworkReply *>().size());
        return n;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        m_savedHooks = sessionHooks();
        m_savedTips = DialogHooks::showTips;
        sessionHooks().accessToken = [this] { return m_sessionToken; };
        sessionHooks().setAccessToken = [this](const QString &t) {
            if (m_sessionToken)
                m_sessionToken = t;
        };
        sessionHooks().backToLogin = [this] { ++m_backToLogin; };
        sessionHooks().endSession = [this] { m_sessionToken.reset(); };
        DialogHooks::showTips = [this](TipsRequest r) -> QCoro::Task<void> {
            m_dialogs << r.content;
            if (m_dialogMs > 0)
                co_await QCoro::sleepFor(std::chrono::milliseconds(m_dialogMs));
        };
    }
    void cleanupTestCase() {
        sessionHooks() = m_savedHooks;
        DialogHooks::showTips = m_savedTips;
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        const auto t = m_standin->signIn();
        m_sessionToken = t.token;
        m_dialogs.clear();
        m_backToLogin = 0;
        m_dialogMs = 0;
        server().clearFaults();
        server().clearRequests();
        server().setRefuseRefresh(false);
        DioUtils::reset();
    }
    void cleanup() {
        for (const auto &r : server().requests())
            QVERIFY2(r.verdict != QLatin1String("sign") && r.verdict != QLatin1String("timestamp"), qPrintable(r.path));
    }

    void refreshAndRepeat() {
        const QString oldToken = *m_sessionToken;
        server().expireTokens();
        Result r;
        QCoro::waitFor(request(r));
        QVERIFY(r.success);
        QCOMPARE(r.code, std::optional<qint64>(0));

        const auto &reqs = server().requests();
        QCOMPARE(reqs.size(), 3);
        QCOMPARE(reqs[0].status, 401);
        QCOMPARE(reqs[1].path, QStringLiteral("sys/token/refresh"));
        QCOMPARE(reqs[1].header("Authorization"), QByteArray()); // the refresh carries no token
        const Json body = reqs[1].json();
        QCOMPARE(body["token"], Json(oldToken.toStdString()));
        QVERIFY(body["refresh_token"].get<std::string>().starts_with("rt"));
        // The repeat: same request, first attempt's time stamp and signature, new token.
        const QString fresh = SpUtil::getString(QStringLiteral("accessToken")).value_or(QString());
        QVERIFY(!fresh.isEmpty() && fresh != oldToken);
        QCOMPARE(m_sessionToken, std::optional<QString>(fresh));
        QCOMPARE(reqs[2].query, reqs[0].query);
        QCOMPARE(reqs[2].header("Authorization"), "Bearer " + fresh.toUtf8());
        QCOMPARE(reqs[2].status, 200);
        QVERIFY(m_dialogs.isEmpty());
    }

    void repeatedRefusalPassesThrough() {
        Fault f;
        f.kind = Fault::Kind::Unauthorized;
        f.path = QStringLiteral("test/echo");
        f.times = 2;
        server().addFault(f);
        Result r;
        QCoro::waitFor(request(r));
        // The repeat's 401 reaches the caller as it is: its envelope has a negative code.
        QVERIFY(r.error);
        QCOMPARE(r.code, std::optional<qint64>(-401));
        QCOMPARE(server().requestsTo(QStringLiteral("sys/token/refresh")).size(), 1);
        QCOMPARE(server().requestsTo(QStringLiteral("test/echo")).size(), 2);
        QVERIFY(m_dialogs.isEmpty());
    }

    void refusedRefresh_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("refresh answers 401") << "refused";
        QTest::newRow("200 without token") << "notoken";
        QTest::newRow("refresh answer not JSON") << "malformed";
        QTest::newRow("empty token") << "empty";
    }
    void refusedRefresh() {
        QFETCH(QString, how);
        server().expireTokens();
        if (how == QLatin1String("refused")) {
            server().setRefuseRefresh(true);
        } else {
            Fault f;
            f.path = QStringLiteral("sys/token/refresh");
            f.kind = how == QLatin1String("malformed") ? Fault::Kind::Malformed : Fault::Kind::Status;
            f.status = 200;
            f.body = how == QLatin1String("empty") ? R"({"retCode":0,"token":""})" : R"({"retCode":0,"msg":"ok"})";
            server().addFault(f);
        }
        Result r;
        QCoro::waitFor(request(r)); // completes ...
        QVERIFY(!r.success && !r.error); // ... without any callback
        QCOMPARE(m_dialogs, QStringList{QStringLiteral("为保证你的数据安全，请重新登录系统")});
        QCOMPARE(m_backToLogin, 1);
        QCOMPARE(HttpTransport::inFlight(), 0);
        // Nothing went out with a token emptied by the refresh.
        for (const auto &req : server().requests())
            QVERIFY2(req.header("Authorization").trimmed() != "Bearer", qPrintable(req.path));
    }

    // 20 requests at once, all refused with 401: each completes or is dropped, one dialog,
    // one return to the sign-in form, nothing left waiting.
    void burst_data() {
        QTest::addColumn<bool>("refreshWorks");
        QTest::addColumn<int>("dialogMs");
        QTest::newRow("refresh works") << true << 0;
        QTest::newRow("refused, dialog at once") << false << 0;
        QTest::newRow("refused, dialog open a while") << false << 200;
    }
    void burst() {
        QFETCH(bool, refreshWorks);
        QFETCH(int, dialogMs);
        m_dialogMs = dialogMs;
        server().expireTokens();
        server().setRefuseRefresh(!refreshWorks);
        std::vector<Result> results(20);
        std::vector<QCoro::Task<void>> tasks;
        for (auto &r : results)
            tasks.push_back(request(r));
        for (auto &t : tasks)
            QCoro::waitFor(std::move(t));
        int success = 0;
        int error = 0;
        for (const auto &r : results) {
            success += r.success;
            error += r.error;
        }
        if (refreshWorks) {
            QCOMPARE(success, 20);
            QCOMPARE(m_dialogs.size(), 0);
            QCOMPARE(m_backToLogin, 0);
        } else {
            QCOMPARE(success + error, 0);
            QCOMPARE(m_dialogs.size(), 1);
            QCOMPARE(m_backToLogin, 1);
        }
        QCOMPARE(HttpTransport::inFlight(), 0);
        QTRY_COMPARE(liveReplies(), 0);
    }

    // A caller that sends one request after another (as a session load does): after a refused
    // refresh its next requests are not sent in its stride, and none that goes out later
    // carries the dead token; one dialog, one return to the sign-in form, no callback.
    void chainedCallers_data() {
        QTest::addColumn<int>("pauseMs"); // between the caller's requests
        QTest::newRow("one after another") << 0;
        QTest::newRow("after a pause") << 30;
    }
    void chainedCallers() {
        QFETCH(int, pauseMs);
        const QByteArray dead = "Bearer " + m_sessionToken->toUtf8();
        server().expireTokens();
        server().setRefuseRefresh(true);
        std::vector<Result> results(3);
        auto chain = [&]() -> QCoro::Task<void> {
            for (auto &r : results) {
                co_await request(r);
                if (pauseMs > 0)
                    co_await QCoro::sleepFor(std::chrono::milliseconds(pauseMs));
            }
        };
        QCoro::waitFor(chain());
        for (const auto &r : results)
            QVERIFY(!r.success && !r.error);
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_backToLogin, 1);
        QCOMPARE(server().requestsTo(QStringLiteral("sys/token/refresh")).size(), 1);
        const auto &reqs = server().requests();
        QCOMPARE(reqs.value(1).path, QStringLiteral("sys/token/refresh"));
        for (qsizetype i = 2; i < reqs.size(); ++i)
            QVERIFY(reqs[i].header("Authorization") != dead);
        if (pauseMs == 0)
            QCOMPARE(reqs.size(), 2); // the first request and its refresh
        // The dead tokens are gone from the store.
        QVERIFY(SpUtil::getString(QStringLiteral("accessToken")).value_or(QString()).isEmpty());
        QVERIFY(SpUtil::getString(QStringLiteral("refreshToken")).value_or(QString()).isEmpty());
        QCOMPARE(HttpTransport::inFlight(), 0);
    }

    // Tokens that expire by time are refreshed on the way, the caller never notices.
    void tokensExpireByTime() {
        server().setTokenLife(60 * 1000);
        server().setClock([] { return QDateTime::currentMSecsSinceEpoch() + 61 * 1000; });
        Result r;
        QCoro::waitFor(request(r));
        server().setClock(nullptr);
        server().setTokenLife(0);
        QVERIFY(r.success);
        const auto &reqs = server().requests();
        QCOMPARE(reqs.size(), 3);
        QCOMPARE(reqs[0].status, 401);
        QCOMPARE(reqs[1].path, QStringLiteral("sys/token/refresh"));
        QCOMPARE(reqs[2].status, 200);
        QVERIFY(m_dialogs.isEmpty());
    }

    // A request of the session that has ended is dropped silently when its refresh fails
    // after the return to the sign-in form.
    void lateRefusalOfEndedSession() {
        server().expireTokens();
        server().setRefuseRefresh(true);
        refuseSlowly();
        Result late;
        auto slowTask = request(late, QStringLiteral("test/slow"));
        Result first;
        QCoro::waitFor(request(first));
        QCOMPARE(m_backToLogin, 1);
        QCoro::waitFor(std::move(slowTask));
        QVERIFY(!late.success && !late.error);
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_backToLogin, 1);
    }

    // Signed out and in again while a request of the first session is under way: its late
    // refusal neither refreshes with the new session's tokens nor ends the new session.
    void lateRefusalAfterSigningOut() {
        refuseSlowly();
        Result late;
        auto slowTask = request(late, QStringLiteral("test/slow"));
        QTRY_VERIFY(!server().requestsTo(QStringLiteral("test/slow")).isEmpty()); // under way
        TokenInterceptor::sessionLeft();
        m_sessionToken = m_standin->signIn().token;
        QCoro::waitFor(std::move(slowTask));
        QVERIFY(!late.success && !late.error);
        QVERIFY(m_dialogs.isEmpty());
        QCOMPARE(m_backToLogin, 0);
        for (const auto &r : server().requests())
            QVERIFY2(r.path != QLatin1String("sys/token/refresh"), "refreshed with the new session's tokens");
        Result next;
        QCoro::waitFor(request(next));
        QVERIFY(next.success);
    }

    // Sent while signed out (no token): refused, and neither a refresh nor the sign-in dialog
    // follows: nothing of a session that begins meanwhile is touched.
    void refusalWhileSignedOut() {
        m_sessionToken.reset();
        SpUtil::remove(QStringLiteral("accessToken"));
        Result r;
        QCoro::waitFor(request(r));
        QVERIFY(!r.success && !r.error);
        QVERIFY(m_dialogs.isEmpty());
        QCOMPARE(m_backToLogin, 0);
        QCOMPARE(server().requests().size(), 1);
        QCOMPARE(server().requests().first().status, 401);
    }
};

QTEST_GUILESS_MAIN(TstTokenRefresh)

#include "tst_token_refresh.moc"

} // namespace tst_token_refresh
