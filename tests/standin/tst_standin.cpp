// labels: integration
// The stand-in firm service on its own: its checks refuse what the real service refuses,
// its store creates, reads, pages, updates and deletes, and the sign-in decrypts the
// credentials the client encrypts.
#include "model/core_wiring.h"
#include "network/dio_utils.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/dialog_hooks.h"
#include "util/pub_function.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>
#include <QtTest>

namespace tst_standin {

using Json = nlohmann::ordered_json;

class TstStandin : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    QTemporaryDir m_fixtures;
    std::function<QCoro::Task<void>(TipsRequest)> m_savedTips;
    int m_dialogs = 0;

    standin::Server &server() { return m_standin->server(); }

    // One call; the answer object, or the error's code as {"retCode": code}.
    Json call(Method m, const QString &path, std::optional<Json> query = std::nullopt,
              std::optional<Json> body = std::nullopt) {
        Json out;
        QCoro::waitFor(DioUtils::requestNetwork<Json>(
            m, path, std::move(query), std::move(body), [&out](const Json &d, std::optional<qint64>) { out = d; },
            [&out](std::optional<qint64> c, std::optional<QString> msg, const std::optional<Json> &d) {
                out = d.value_or(Json{{"retCode", c ? Json(*c) : Json()}});
                if (msg)
                    out["msg"] = msg->toStdString();
            }));
        return out;
    }

    // One request as any client could send it: the query items as given (unsigned), the
    // headers given, the body as bytes.
    struct Raw {
        int status = 0;
        QByteArray body;
    };
    Raw raw(const QByteArray &method, const QString &path, const standin::QueryItems &query, const QByteArray &body,
            const QList<QPair<QByteArray, QByteArray>> &headers) {
        QUrl url(server().apiRoot(QStringLiteral("china")) + QStringLiteral("globle_zone/v1/") + path);
        QStringList parts;
        for (const auto &[k, v] : query)
            parts << QString::fromLatin1(QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v));
        url.setQuery(parts.join(QLatin1Char('&')), QUrl::StrictMode);
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        for (const auto &[k, v] : headers)
            request.setRawHeader(k, v);
        QNetworkAccessManager nam;
        QNetworkReply *reply = nam.sendCustomRequest(request, method, body);
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        Raw out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
        reply->deleteLater();
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_savedTips = DialogHooks::showTips;
        DialogHooks::showTips = [this](TipsRequest) -> QCoro::Task<void> {
            ++m_dialogs;
            co_return;
        };
        // A fixture of this test's own, next to the project's fixtures.
        QFile f(m_fixtures.filePath(QStringLiteral("units.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({
          "routes": [
            { "path": "base/unit/list", "store": "unit", "search": ["name"],
              "rows": [ {"id": 1, "name": "个", "type": 0}, {"id": 2, "name": "箱", "type": 1},
                        {"id": 3, "name": "包", "type": 0} ] },
            { "path": "bill/info", "store": "bill",
              "answers": { "getOne": {"retCode": 0, "msg": "ok", "data": "$row"},
                           "post": {"retCode": 0, "msg": "ok", "data": "$id"} } },
            { "path": "test/slow", "auth": false, "delayMs": 50, "answer": {"retCode": 0} }
          ]
        })");
        f.close();
        standin::Config c;
        c.fixtureDirs << m_fixtures.path();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>(c);
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        m_standin->signIn();
    }
    void cleanupTestCase() {
        DialogHooks::showTips = m_savedTips;
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        server().clearRequests();
        HttpTransport::setClock(nullptr);
    }

    void badFixturesAreReported() {
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("bad.json")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"routes": [{"path": "x", "anwser": {}}, {"method": "GET"}], "extra": 1})");
        f.close();
        standin::Config c;
        c.fixtureDirs = {dir.path()};
        standin::Server s(c);
        QCOMPARE(s.fixtureErrors().size(), 4); // unknown root key, typo'd key, no answer, no path
    }

    void refusesStaleTimestampAndWrongKey() {
        HttpTransport::setClock([] { return QDateTime::currentMSecsSinceEpoch() - 10 * 60 * 1000; });
        QCOMPARE(call(Method::GET, QStringLiteral("test/public"))["retCode"], Json(-2));
        QCOMPARE(server().requests().last().verdict, QStringLiteral("timestamp"));
        HttpTransport::setClock(nullptr);

        m_standin->writeConfig(Json{{"signKey", "WrongKey00000000"}});
        QCOMPARE(call(Method::GET, QStringLiteral("test/public"))["retCode"], Json(-3));
        QCOMPARE(server().requests().last().verdict, QStringLiteral("sign"));
        m_standin->writeConfig();
        QCOMPARE(call(Method::GET, QStringLiteral("test/public"))["retCode"], Json(0));
    }

    void bearerToken() {
        const QString saved = SpUtil::getString(QStringLiteral("accessToken")).value_or(QString());
        SpUtil::putString(QStringLiteral("accessToken"), QStringLiteral("forged"));
        SpUtil::putString(QStringLiteral("refreshToken"), QStringLiteral("forged"));
        // 401, then the refresh is refused: the request is dropped.
        QCOMPARE(call(Method::GET, QStringLiteral("test/echo")), Json());
        QCOMPARE(server().requests().first().verdict, QStringLiteral("token"));
        QCOMPARE(server().requests().first().status, 401);
        QCOMPARE(m_dialogs, 1);
        m_standin->signIn();
        QCOMPARE(call(Method::GET, QStringLiteral("test/echo"))["retCode"], Json(0));
        Q_UNUSED(saved);
    }

    void storeReadsAndPages() {
        const auto names = [](const Json &answer) {
            QStringList out;
            for (const auto &r : answer["data"])
                out << QString::fromStdString(r["name"].get<std::string>());
            return out;
        };
        QCOMPARE(names(call(Method::GET, QStringLiteral("base/unit/list"))), (QStringList{"个", "箱", "包"}));
        QCOMPARE(names(call(Method::GET, QStringLiteral("base/unit/list"), Json{{"page", 2}, {"page_size", 2}})),
                 QStringList{"包"});
        QCOMPARE(names(call(Method::GET, QStringLiteral("base/unit/list"), Json{{"type", 0}, {"desc", "id"}})),
                 (QStringList{"包", "个"}));
        QCOMPARE(names(call(Method::GET, QStringLiteral("base/unit/list"), Json{{"q", "箱"}})), QStringList{"箱"});
        QCOMPARE(names(call(Method::GET, QStringLiteral("base/unit/list"), Json{{"id_list", "1,3"}})),
                 (QStringList{"个", "包"}));
    }

    void storeWrites() {
        const Json created = call(Method::POST, QStringLiteral("base/unit/list"), std::nullopt, Json{{"name", "盒"}});
        QCOMPARE(created["retCode"], Json(0));
        const qint64 id = created["data"][0]["id"].get<qint64>();
        QCOMPARE(id, 4);
        const Json updated =
            call(Method::PUT, QStringLiteral("base/unit/list"), std::nullopt, Json{{"id", id}, {"name", "盒子"}});
        QCOMPARE(updated["data"][0]["name"], Json("盒子"));
        QCOMPARE(call(Method::PUT, QStringLiteral("base/unit/list"), std::nullopt, Json{{"id", 99}, {"name", "x"}})["retCode"],
                 Json(-1));
        const Json removed = call(Method::DELETE, QStringLiteral("base/unit/list"), std::nullopt,
                                  Json{{"id_list", Json::array({id, 1})}});
        QCOMPARE(removed["data"], Json(2));
        QCOMPARE(call(Method::GET, QStringLiteral("base/unit/list"))["data"].size(), size_t(2));

        // Answer templates of the fixture: a new bill answers its id, a read by id its record.
        const Json bill = call(Method::POST, QStringLiteral("bill/info"), std::nullopt, Json{{"type_id", 2}, {"total", 9.5}});
        const Json one = call(Method::GET, QStringLiteral("bill/info"), Json{{"id", bill["data"]}});
        QCOMPARE(one["data"]["total"], Json(9.5));
    }

    void signInDecryptsCredentials_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("retCode");
        QTest::newRow("right") << "13800000001" << "test123" << 1;
        QTest::newRow("wrong password") << "13800000001" << "nope" << -1;
        QTest::newRow("unknown account") << "13800000009" << "test123" << -1;
    }
    void signInDecryptsCredentials() {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(int, retCode);
        const Json body = {{"device", "DESKTOP"}, {"code", encryptStr(code).toStdString()},
                           {"password", encryptStr(password).toStdString()}};
        const Json answer = call(Method::POST, QStringLiteral("sys/login/app"), std::nullopt, body);
        QCOMPARE(answer["retCode"], Json(retCode));
        if (retCode == 1) {
            QCOMPARE(answer["data"]["firm_id"], Json(1001));
            const QString token = QString::fromStdString(answer["data"]["token"]["token"].get<std::string>());
            QVERIFY(server().tokenValid(token));
        }
    }

    void demoAccountSignsInByCode() {
        QVERIFY(server().loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/demo/demo_accounts.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        const QString code = QStringLiteral("13900000002");
        // Found without a password, so the sign-in form offers the code.
        const Json found = call(Method::GET, QStringLiteral("sys/login/search_code"), Json{{"code", code.toStdString()}});
        QCOMPARE(found["data"]["set_password"], Json(false));
        QVERIFY(found["data"]["id"].is_number());
        const Json wrong = {{"device", "DESKTOP"}, {"code", encryptStr(code).toStdString()}, {"sms_code", "0000"}};
        QCOMPARE(call(Method::POST, QStringLiteral("sys/login/app"), std::nullopt, wrong)["retCode"], Json(-2));
        const Json right = {{"device", "DESKTOP"}, {"code", encryptStr(code).toStdString()}, {"sms_code", "2468"}};
        const Json answer = call(Method::POST, QStringLiteral("sys/login/app"), std::nullopt, right);
        QCOMPARE(answer["retCode"], Json(1));
        QCOMPARE(answer["data"]["firm_id"], Json(3002));
    }

    // The service's own order and strictness: the token before the path, every query key
    // once, and a refresh that comes without the bearer token it replaces.
    void strictAsTheService_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("unknown path, no token") << "unknown" << 401 << "token";
        QTest::newRow("unknown path, token") << "unknownWithToken" << 404 << "not found";
        QTest::newRow("a second timestamp") << "twoTimestamps" << 200 << "duplicate";
        QTest::newRow("a second sign") << "twoSigns" << 200 << "duplicate";
        QTest::newRow("refresh with bearer") << "refreshWithBearer" << 401 << "ok";
        QTest::newRow("refresh without bearer") << "refresh" << 200 << "ok";
    }
    void strictAsTheService() {
        QFETCH(QString, how);
        QFETCH(int, status);
        QFETCH(QString, verdict);
        const standin::Tokens t = server().issueTokens(QStringLiteral("13800000001"));
        const QString now = QString::number(QDateTime::currentMSecsSinceEpoch());
        const QString stale = QString::number(QDateTime::currentMSecsSinceEpoch() - 3600 * 1000);
        const QString key = server().config().signKey;
        standin::QueryItems query{{QStringLiteral("timestamp"), now}};
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        QString path = QStringLiteral("no/such/path");
        if (how == QLatin1String("unknownWithToken"))
            headers << qMakePair(QByteArray("Authorization"), "Bearer " + t.token.toUtf8());
        if (how.startsWith(QLatin1String("refresh"))) {
            path = QStringLiteral("sys/token/refresh");
            body = QByteArray::fromStdString(
                Json{{"token", t.token.toStdString()}, {"refresh_token", t.refreshToken.toStdString()}}.dump());
            if (how == QLatin1String("refreshWithBearer"))
                headers << qMakePair(QByteArray("Authorization"), "Bearer " + t.token.toUtf8());
        }
        if (how == QLatin1String("twoTimestamps")) {
            path = QStringLiteral("test/public");
            query << qMakePair(QStringLiteral("timestamp"), stale);
        }
        query << qMakePair(QStringLiteral("sign"), standin::expectedSign(query, body, key));
        if (how == QLatin1String("twoSigns")) {
            path = QStringLiteral("test/public");
            query << qMakePair(QStringLiteral("sign"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        }
        const Raw r = raw(body.isEmpty() ? "GET" : "POST", path, query, body, headers);
        QCOMPARE(r.status, status);
        QCOMPARE(server().requests().last().verdict, verdict);
        if (verdict == QLatin1String("duplicate"))
            QCOMPARE(Json::parse(r.body.toStdString())["retCode"], Json(-3));
    }

    // Tokens can expire by time, a setting of the service.
    void tokensExpireByTime() {
        const standin::Tokens t = server().issueTokens(QStringLiteral("13800000001"));
        QVERIFY(server().tokenValid(t.token));
        server().setTokenLife(60 * 1000);
        QVERIFY(server().tokenValid(t.token));
        server().setClock([] { return QDateTime::currentMSecsSinceEpoch() + 61 * 1000; });
        QVERIFY(!server().tokenValid(t.token));
        server().setClock(nullptr);
        server().setTokenLife(0);
        QVERIFY(server().tokenValid(t.token));
    }

    void delayedAnswer() {
        QElapsedTimer t;
        t.start();
        QCOMPARE(call(Method::GET, QStringLiteral("test/slow"))["retCode"], Json(0));
        QVERIFY(t.elapsed() >= 45);
    }
};

QTEST_GUILESS_MAIN(TstStandin)

#include "tst_standin.moc"

} // namespace tst_standin
