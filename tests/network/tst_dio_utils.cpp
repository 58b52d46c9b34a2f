// labels: integration
// The HTTP client against the stand-in firm service: the outcome table, time-outs, the
// exact bytes that reach the service, uploads.
#include "entity/base/goods_list_entity.h"
#include "entity/base/id_entity.h"
#include "entity/home/firm_info_entity.h"
#include "model/core_wiring.h"
#include "network/dio_utils.h"
#include "util/language.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "scripted_dialogs.h"
#include "util/toast.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <climits>

namespace tst_dio_utils {

using Json = nlohmann::ordered_json;
using standin::Fault;

namespace {
constexpr qint64 kAbsent = LLONG_MIN;

quint16 closedPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const quint16 p = s.serverPort();
    s.close();
    return p;
}
} // namespace

class TstDioUtils : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QList<RequestOutcome> m_outcomes;

    standin::Server &server() { return m_standin->server(); }

    void addFault(Fault::Kind kind, int status = 500, const QByteArray &body = {}, int times = 1) {
        Fault f;
        f.kind = kind;
        f.path = QStringLiteral("test/echo");
        f.status = status;
        f.body = body;
        f.times = times;
        f.code = -5;
        f.message = QStringLiteral("库存不足");
        f.delayMs = 3000;
        server().addFault(f);
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        // As the screens do: every outcome becomes a toast.
        DioUtils::outcomeHook = [this](const RequestOutcome &o) {
            m_outcomes << o;
            Toast::show(o.message, o.durationMs);
        };
    }
    void cleanupTestCase() {
        DioUtils::outcomeHook = nullptr;
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }
    void init() {
        m_standin->signIn();
        m_dialogs->toasts.clear();
        m_outcomes.clear();
        server().clearFaults();
        server().clearRequests();
        HttpTransport::setTimeScale(1.0);
        DioUtils::reset();
    }
    void cleanup() {
        // Every request the client sent carried a time stamp and signature the service accepts.
        for (const auto &r : server().requests())
            QVERIFY2(r.verdict != QLatin1String("sign") && r.verdict != QLatin1String("timestamp"),
                     qPrintable(r.method + QLatin1Char(' ') + r.path + QStringLiteral(" refused: ") + r.verdict));
        server().releaseStalled();
        HttpTransport::setTimeScale(1.0);
    }

    void outcomes_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("withErr");
        QTest::addColumn<QString>("expect"); // "success", "error" or "none"
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("toast"); // "" none, "*" any text
        const QString down = QStringLiteral("服务器不可用或网络连接失败！");
        const QString gateway = QStringLiteral("连接超时！请返回重试");
        QTest::newRow("code 0, onErr") << "ok" << true << "success" << qint64(0) << "";
        QTest::newRow("code 0") << "ok" << false << "success" << qint64(0) << "";
        QTest::newRow("negative, onErr") << "negative" << true << "error" << qint64(-5) << "";
        QTest::newRow("negative: toast") << "negative" << false << "none" << kAbsent << "库存不足";
        QTest::newRow("absent, onErr") << "absent" << true << "error" << kAbsent << "";
        QTest::newRow("absent: toast") << "absent" << false << "none" << kAbsent << "没有代码";
        QTest::newRow("not JSON, onErr") << "malformed" << true << "error" << qint64(-1001) << "";
        QTest::newRow("not JSON: toast") << "malformed" << false << "none" << kAbsent << "*";
        QTest::newRow("not an object") << "list" << true << "error" << qint64(-1001) << "";
        QTest::newRow("wrong kind of retCode") << "textcode" << true << "error" << qint64(-1001) << "";
        QTest::newRow("404 with JSON is an answer") << "404json" << true << "success" << qint64(0) << "";
        QTest::newRow("500 page, onErr") << "500html" << true << "error" << qint64(-1001) << "";
        QTest::newRow("502, onErr") << "502" << true << "error" << kAbsent << down;
        QTest::newRow("502: one toast") << "502" << false << "none" << kAbsent << down;
        QTest::newRow("504, onErr") << "504" << true << "error" << kAbsent << gateway;
        QTest::newRow("504: one toast") << "504" << false << "none" << kAbsent << gateway;
        QTest::newRow("refused, onErr") << "refused" << true << "error" << qint64(-1003) << "";
        QTest::newRow("refused: toast") << "refused" << false << "none" << kAbsent << "服务器维护或网络不通，请稍后重试！";
        QTest::newRow("receive time-out, onErr") << "stall" << true << "error" << qint64(-1006) << "";
        QTest::newRow("receive time-out: toast") << "stall" << false << "none" << kAbsent << "响应超时！";
    }
    void outcomes() {
        QFETCH(QString, setup);
        QFETCH(bool, withErr);
        QFETCH(QString, expect);
        QFETCH(qint64, code);
        QFETCH(QString, toast);

        if (setup == QLatin1String("negative"))
            addFault(Fault::Kind::NegativeCode);
        else if (setup == QLatin1String("absent"))
            addFault(Fault::Kind::Status, 200, R"({"msg":"没有代码","data":{}})");
        else if (setup == QLatin1String("malformed"))
            addFault(Fault::Kind::Malformed);
        else if (setup == QLatin1String("list"))
            addFault(Fault::Kind::Status, 200, "[1,2]");
        else if (setup == QLatin1String("textcode"))
            addFault(Fault::Kind::Status, 200, R"({"retCode":"0","msg":"ok"})");
        else if (setup == QLatin1String("404json"))
            addFault(Fault::Kind::Status, 404, R"({"retCode":0,"msg":"ok"})");
        else if (setup == QLatin1String("500html"))
            addFault(Fault::Kind::Status, 500, "<html><body>Internal error</body></html>");
        else if (setup == QLatin1String("502"))
            addFault(Fault::Kind::BadGateway);
        else if (setup == QLatin1String("504"))
            addFault(Fault::Kind::GatewayTimeout);
        else if (setup == QLatin1String("refused"))
            DioUtils::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/globle_zone/v1/").arg(closedPort()));
        else if (setup == QLatin1String("stall")) {
            addFault(Fault::Kind::Stall);
            HttpTransport::setTimeScale(0.01); // 15 s → 150 ms
        }

        QString got = QStringLiteral("none");
        std::optional<qint64> gotCode;
        std::optional<QString> gotMessage;
        SuccessCallback<Json> ok = [&](const Json &data, std::optional<qint64> c) {
            got = QStringLiteral("success");
            gotCode = c;
            QVERIFY(data.is_object());
        };
        ErrorCallback<Json> err;
        if (withErr)
            err = [&](std::optional<qint64> c, std::optional<QString> m, const std::optional<Json> &) {
                got = QStringLiteral("error");
                gotCode = c;
                gotMessage = m;
            };
        QCoro::waitFor(DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("test/echo"), Json{{"page", 1}},
                                                      std::nullopt, ok, err));
        QCOMPARE(got, expect);
        if (expect != QLatin1String("none"))
            QCOMPARE(gotCode.value_or(kAbsent), code);
        // An answer that cannot be read says so in the client's words; the parser's are for the log.
        if ((setup == QLatin1String("malformed") || setup == QLatin1String("textcode")) && withErr)
            QCOMPARE(gotMessage, std::optional<QString>(QStringLiteral("数据解析错误！")));
        if (toast.isEmpty()) {
            QCOMPARE(m_dialogs->toasts, QStringList());
        } else {
            QCOMPARE(m_dialogs->toasts.size(), 1);
            if (toast != QLatin1String("*"))
                QCOMPARE(m_dialogs->toasts.first(), toast);
        }
    }

    // A request that ended without a word of the service leaves open what it did; a refusal
    // does not. A POST whose line is cut before the answer reaches the service once: the client
    // does not send it again on its own.
    void endedWithoutAnswer_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("unknown");
        QTest::newRow("POST handled, then cut") << "cut" << "POST" << true;
        QTest::newRow("POST held, line cut") << "held" << "POST" << true;
        QTest::newRow("502") << "502" << "POST" << true;
        QTest::newRow("504") << "504" << "POST" << true;
        QTest::newRow("not JSON") << "malformed" << "POST" << true;
        QTest::newRow("receive time-out") << "stall" << "POST" << true;
        QTest::newRow("refusal") << "negative" << "POST" << false;
        QTest::newRow("GET handled, then cut") << "cut" << "GET" << true;
    }
    void endedWithoutAnswer() {
        QFETCH(QString, setup);
        QFETCH(QString, method);
        QFETCH(bool, unknown);
        Fault f;
        f.path = QStringLiteral("test/echo");
        f.method = method;
        if (setup == QLatin1String("cut")) {
            f.kind = Fault::Kind::Cut;
        } else if (setup == QLatin1String("held")) {
            f.kind = Fault::Kind::Hold;
            f.delayMs = 200;
        } else if (setup == QLatin1String("502")) {
            f.kind = Fault::Kind::BadGateway;
        } else if (setup == QLatin1String("504")) {
            f.kind = Fault::Kind::GatewayTimeout;
        } else if (setup == QLatin1String("malformed")) {
            f.kind = Fault::Kind::Malformed;
        } else if (setup == QLatin1String("stall")) {
            f.kind = Fault::Kind::Stall;
            HttpTransport::setTimeScale(0.01);
        } else {
            f.kind = Fault::Kind::NegativeCode;
        }
        f.times = -1; // a request sent again meets the same fault
        server().addFault(f);
        bool ended = false;
        std::optional<qint64> code;
        ErrorCallback<Json> err = [&](std::optional<qint64> c, std::optional<QString>, const std::optional<Json> &) {
            ended = true;
            code = c;
        };
        SuccessCallback<Json> ok = [](const Json &, std::optional<qint64>) { QFAIL("no success was due"); };
        const Json body = Json{{"bill", 1}};
        QCoro::waitFor(DioUtils::requestNetwork<Json>(method == QLatin1String("GET") ? Method::GET : Method::POST,
                                                      QStringLiteral("test/echo"), Json{{"page", 1}},
                                                      method == QLatin1String("GET") ? std::optional<Json>() : body,
                                                      ok, err));
        QVERIFY(ended);
        QCOMPARE(ExceptionHandle::outcomeUnknown(code), unknown);
        if (setup == QLatin1String("held")) {
            QCOMPARE(server().heldRequests(), 1);
            server().releaseStalled();
        }
        if (method == QLatin1String("POST") && setup != QLatin1String("stall"))
            QCOMPARE(server().requestsTo(QStringLiteral("test/echo")).size(), 1);
        if (setup == QLatin1String("cut") || setup == QLatin1String("held"))
            QCOMPARE(code, std::optional<qint64>(-1003));
    }

    void requestData() {
        auto got = QCoro::waitFor(DioUtils::requestData<Json>(Method::GET, QStringLiteral("test/echo"),
                                                              [](const Json &, std::optional<qint64>) {},
                                                              Json{{"page", 2}}));
        QVERIFY(got);
        QCOMPARE((*got)["data"]["query"]["page"], Json("2"));
        QCOMPARE((*got)["data"]["method"], Json("GET"));
        QCOMPARE(server().requests().last().body, QByteArray()); // no body

        addFault(Fault::Kind::NegativeCode);
        bool called = false;
        got = QCoro::waitFor(DioUtils::requestData<Json>(Method::GET, QStringLiteral("test/echo"),
                                                         [&called](const Json &, std::optional<qint64>) { called = true; }));
        QVERIFY(!got);
        QVERIFY(!called);
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("库存不足")});
        // A refusal without an error path leaves the client once, as an outcome.
        QCOMPARE(m_outcomes.size(), 1);
        QCOMPARE(m_outcomes.first().kind, RequestOutcome::Kind::refused);
        QCOMPARE(m_outcomes.first().code.value_or(kAbsent), qint64(-5));
        QCOMPARE(m_outcomes.first().durationMs, 8000);
    }

    // What the service receives is what the caller gave, and the service accepts the signature.
    void bytesOnTheWire() {
        const Json query = {{"q", "a+b &c=服"}, {"ids", Json::array({1, 2})}, {"flag", true}, {"n", 5.0}};
        const char *text = "{\"name\":\"测试\\\"x\\\"\",\"note\":null,\"qty\":5.0,\"list\":[1,\"a\"],\"nested\":{\"k\":\"v\"}}";
        const Json body = Json::parse(text);
        Json echoed;
        QCoro::waitFor(DioUtils::requestNetwork<Json>(
            Method::POST, QStringLiteral("test/echo"), query, body,
            [&echoed](const Json &d, std::optional<qint64>) { echoed = d["data"]; }));
        const standin::Request r = server().requests().last();
        QCOMPARE(r.verdict, QStringLiteral("ok"));
        QCOMPARE(r.method, QStringLiteral("POST"));
        QCOMPARE(r.zone, QStringLiteral("globle_zone"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QVERIFY(r.header("Authorization").startsWith("Bearer at"));
        QCOMPARE(r.body, QByteArray(text));
        QCOMPARE(echoed["query"]["q"], Json("a+b &c=服"));
        QCOMPARE(echoed["query"]["ids"], Json("[1, 2]"));
        QCOMPARE(echoed["query"]["flag"], Json("true"));
        QCOMPARE(echoed["query"]["n"], Json("5.0"));
        // "sign" follows "timestamp" at the end of the query.
        QCOMPARE(r.query.size(), 6);
        QCOMPARE(r.query[4].first, QStringLiteral("timestamp"));
        QCOMPARE(r.query[5].first, QStringLiteral("sign"));
    }

    void noTokenNoHeader() {
        SpUtil::remove(QStringLiteral("accessToken"));
        QCoro::waitFor(DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("test/public")));
        QCOMPARE(server().requests().last().header("Authorization"), QByteArray());
        QCOMPARE(server().requests().last().verdict, QStringLiteral("ok"));
    }

    void timeoutsInForce() {
        QCOMPARE(DioUtils::connectTimeoutMs(), 30000); // before the first request
        QCoro::waitFor(DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("test/echo")));
        QCOMPARE(DioUtils::connectTimeoutMs(), 15000);
        QCOMPARE(DioUtils::receiveTimeoutMs(), 15000);
        QCoro::waitFor(DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("test/echo"), std::nullopt,
                                                      std::nullopt, {}, {}, false));
        QCOMPARE(DioUtils::connectTimeoutMs(), 0);
        QCoro::waitFor(DioUtils::testServerResponseTime());
        QCOMPARE(DioUtils::connectTimeoutMs(), 8000);
        QCOMPARE(DioUtils::receiveTimeoutMs(), 8000);
        QCoro::waitFor(DioUtils::uploadFile<Json>(MultipartForm{}, {}, {}, QStringLiteral("test/echo")));
        QCOMPARE(DioUtils::receiveTimeoutMs(), 0);
        QCoro::waitFor(DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("test/echo")));
        QCOMPARE(DioUtils::receiveTimeoutMs(), 15000);
    }

    // A request keeps the time-outs in force when it started: a later request that switches
    // them off does not save it, and the later one waits for its slow answer.
    void eachRequestKeepsItsOptions() {
        HttpTransport::setTimeScale(0.01); // 15 s → 150 ms
        Fault slow;
        slow.kind = Fault::Kind::Stall;
        slow.path = QStringLiteral("test/echo");
        slow.times = 2;
        slow.delayMs = 600;
        server().addFault(slow);
        std::optional<qint64> first;
        std::optional<qint64> second;
        bool secondOk = false;
        auto a = DioUtils::requestNetwork<Json>(
            Method::GET, QStringLiteral("test/echo"), std::nullopt, std::nullopt, {},
            [&first](std::optional<qint64> c, std::optional<QString>, const std::optional<Json> &) { first = c; });
        auto b = DioUtils::requestNetwork<Json>(
            Method::GET, QStringLiteral("test/echo"), std::nullopt, std::nullopt,
            [&secondOk](const Json &, std::optional<qint64>) { secondOk = true; },
            [&second](std::optional<qint64> c, std::optional<QString>, const std::optional<Json> &) { second = c; },
            false);
        QCoro::waitFor(std::move(a));
        QCoro::waitFor(std::move(b));
        QCOMPARE(first, std::optional<qint64>(-1006));
        QVERIFY(secondOk);
        QVERIFY(!second);
    }

    void callbackExceptionReachesCaller() {
        bool caught = false;
        auto caller = [&caught]() -> QCoro::Task<void> {
            try {
                co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("test/echo"), std::nullopt,
                                                        std::nullopt, [](const Json &, std::optional<qint64>) {
                                                            throw std::runtime_error("from the callback");
                                                        });
            } catch (const std::runtime_error &) {
                caught = true;
            }
        };
        QCoro::waitFor(caller());
        QVERIFY(caught);
    }

    void upload() {
        MultipartForm form;
        form.addBytes(QStringLiteral("file"), QByteArray("a,b\n1,2\n"), QStringLiteral("货品.csv"), "text/csv");
        form.addField(QStringLiteral("kind"), QStringLiteral("goods"));
        QString message;
        std::optional<qint64> code = kAbsent;
        Json data;
        QCoro::waitFor(DioUtils::uploadFile<Json>(
            form, [](std::optional<qint64>, std::optional<QString>) { QFAIL("no error expected"); },
            [&](const Json &d, std::optional<QString> m, std::optional<qint64> c) {
                data = d;
                message = m.value_or(QString());
                code = c;
            },
            QStringLiteral("test/echo"), Json{{"type", 1}}));
        const standin::Request r = server().requests().last();
        QCOMPARE(r.verdict, QStringLiteral("ok")); // signed over the query only
        QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QVERIFY(r.body.contains("a,b\n1,2\n"));
        QVERIFY(r.body.contains("filename=\"货品.csv\""));
        QCOMPARE(code, std::optional<qint64>(0));
        QCOMPARE(message, QStringLiteral("ok"));

        // An answer without a code counts as success; a negative one takes the error callback.
        addFault(Fault::Kind::Status, 200, R"({"msg":"已导入"})");
        bool success = false;
        QCoro::waitFor(DioUtils::uploadFile<Json>(
            form, {}, [&](const Json &, std::optional<QString>, std::optional<qint64> c) { success = !c; },
            QStringLiteral("test/echo")));
        QVERIFY(success);
        addFault(Fault::Kind::NegativeCode);
        std::optional<qint64> errCode;
        QCoro::waitFor(DioUtils::uploadFile<Json>(
            form, [&](std::optional<qint64> c, std::optional<QString>) { errCode = c; }, {}, QStringLiteral("test/echo")));
        QCOMPARE(errCode, std::optional<qint64>(-5));

        // A transport failure shows the toast only.
        DioUtils::setBaseUrl(QStringLiteral("http://127.0.0.1:%1/globle_zone/v1/").arg(closedPort()));
        m_dialogs->toasts.clear();
        m_outcomes.clear();
        bool anyCallback = false;
        QCoro::waitFor(DioUtils::uploadFile<Json>(
            form, [&](std::optional<qint64>, std::optional<QString>) { anyCallback = true; },
            [&](const Json &, std::optional<QString>, std::optional<qint64>) { anyCallback = true; },
            QStringLiteral("test/echo")));
        QVERIFY(!anyCallback);
        QCOMPARE(m_dialogs->toasts, QStringList{QStringLiteral("服务器维护或网络不通，请稍后重试！")});
    }

    // What reaches the user of an answer: a long message cut with "…", no parser or type
    // texts, and an answer that reads to nothing usable taking the error path (so the caller
    // keeps what it shows); one toast without an error path.
    void answersFitForUsers_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("withErr");
        QTest::addColumn<QString>("expect"); // "success", "error" or "none"
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("message"); // of onErr or of the one toast; "…" a cut message
        const QByteArray longMsg = "{\"retCode\":-5,\"msg\":\"" + QString(1 << 20, QChar(0x957F)).toUtf8() + "\"}";
        const QString parse = QStringLiteral("数据解析错误！");
        QTest::newRow("1 MB message, onErr") << longMsg << true << "error" << qint64(-5) << "…";
        QTest::newRow("1 MB message: toast") << longMsg << false << "none" << kAbsent << "…";
        QTest::newRow("many lines") << QByteArray("{\"retCode\":-5,\"msg\":\"" + QByteArray("a\\n").repeated(50) + "\"}")
                                    << true << "error" << qint64(-5) << "…";
        QTest::newRow("parser text") << QByteArray("{\"retCode\": 0, \"data\": [1, 2") << true << "error"
                                     << qint64(-1001) << parse;
        QTest::newRow("type text") << QByteArray(R"({"retCode":"0","msg":"ok"})") << true << "error" << qint64(-1001) << parse;
        QTest::newRow("list for the record") << QByteArray(R"({"retCode":0,"msg":"ok","data":[{"firm_id":1}]})") << true
                                             << "error" << qint64(-1001) << parse;
        QTest::newRow("list for the record: toast") << QByteArray(R"({"retCode":0,"msg":"ok","data":[1]})") << false
                                                    << "none" << kAbsent << parse;
        QTest::newRow("empty list is no record") << QByteArray(R"({"retCode":0,"msg":"ok","data":[]})") << true
                                                 << "success" << qint64(0) << "";
        QTest::newRow("all null, onErr") << QByteArray(R"({"retCode":null,"msg":null,"data":null})") << true << "error"
                                         << kAbsent << "";
        QTest::newRow("all null: toast") << QByteArray(R"({"retCode":null,"msg":null,"data":null})") << false << "none"
                                         << kAbsent << parse;
    }
    void answersFitForUsers() {
        QFETCH(QByteArray, body);
        QFETCH(bool, withErr);
        QFETCH(QString, expect);
        QFETCH(qint64, code);
        QFETCH(QString, message);
        addFault(Fault::Kind::Status, 200, body);
        QString got = QStringLiteral("none");
        std::optional<qint64> gotCode;
        QString gotMessage;
        ErrorCallback<FirmInfoEntity> err;
        if (withErr)
            err = [&](std::optional<qint64> c, std::optional<QString> m, const std::optional<FirmInfoEntity> &) {
                got = QStringLiteral("error");
                gotCode = c;
                gotMessage = m.value_or(QString());
            };
        QCoro::waitFor(DioUtils::requestNetwork<FirmInfoEntity>(
            Method::GET, QStringLiteral("test/echo"), std::nullopt, std::nullopt,
            [&](const FirmInfoEntity &, std::optional<qint64> c) {
                got = QStringLiteral("success");
                gotCode = c;
            },
            err));
        QCOMPARE(got, expect);
        QCOMPARE(gotCode.value_or(kAbsent), code);
        QString shown = gotMessage;
        if (!withErr) {
            QCOMPARE(m_dialogs->toasts.size(), 1);
            shown = m_dialogs->toasts.first();
        } else {
            QCOMPARE(m_dialogs->toasts, QStringList());
        }
        if (message == QString(QChar(0x2026))) {
            QVERIFY(shown.size() <= kShownTextMaxChars + 1);
            QVERIFY(shown.count(QLatin1Char('\n')) < kShownTextMaxLines);
            QVERIFY(shown.endsWith(QChar(0x2026)));
        } else {
            QCOMPARE(shown, message);
        }
    }

    // A redirect is followed only within the API origin. One to another host and port is a
    // failure with its own message, and that host never sees the request or its token.
    void redirects_data() {
        QTest::addColumn<bool>("foreign");
        QTest::newRow("to another host") << true;
        QTest::newRow("within the origin") << false;
    }
    void redirects() {
        QFETCH(bool, foreign);
        standin::Server other;
        QVERIFY(other.start(0));
        other.addHandler(QString(), QStringLiteral("/elsewhere"),
                         [](const standin::Request &, standin::Server &) { return standin::Reply::envelope(0, "ok"); });
        const QString target = foreign ? other.apiRoot() + QStringLiteral("elsewhere")
                                       : QStringLiteral("/china/globle_zone/v1/test/echo");
        server().addHandler(QStringLiteral("GET"), QStringLiteral("test/moved"),
                            [target](const standin::Request &req, standin::Server &) {
                                QStringList query;
                                for (const auto &[k, v] : req.query)
                                    query << QString::fromLatin1(QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(v));
                                standin::Reply r;
                                r.status = 302;
                                r.headers = {{"Location", (target + QLatin1Char('?') + query.join(QLatin1Char('&'))).toUtf8()}};
                                return r;
                            });
        std::optional<qint64> errCode;
        QString errMessage;
        bool ok = false;
        QCoro::waitFor(DioUtils::requestNetwork<Json>(
            Method::GET, QStringLiteral("test/moved"), Json{{"page", 1}}, std::nullopt,
            [&ok](const Json &answer, std::optional<qint64>) { ok = answer["data"]["path"] == "test/echo"; },
            [&](std::optional<qint64> c, std::optional<QString> m, const std::optional<Json> &) {
                errCode = c;
                errMessage = m.value_or(QString());
            }));
        if (foreign) {
            QVERIFY(!ok);
            QCOMPARE(errCode, std::optional<qint64>(-1003));
            QCOMPARE(errMessage, QStringLiteral("服务器把请求转向了其他地址，已拒绝"));
            QCOMPARE(other.requests().size(), 0);
        } else {
            QVERIFY(ok);
            const standin::Request echoed = server().requests().last();
            QCOMPARE(echoed.path, QStringLiteral("test/echo"));
            QVERIFY(echoed.header("Authorization").startsWith("Bearer at"));
        }
    }

    // The bearer token goes to the API origin only, not to an address a caller names elsewhere.
    void tokenOnlyToTheApiOrigin() {
        standin::Server other;
        QVERIFY(other.start(0));
        other.addHandler(QString(), QStringLiteral("/page"),
                         [](const standin::Request &, standin::Server &) { return standin::Reply::envelope(0, "ok"); });
        bool ok = false;
        QCoro::waitFor(DioUtils::requestNetwork<Json>(Method::GET, other.apiRoot() + QStringLiteral("page"), std::nullopt,
                                                      std::nullopt, [&ok](const Json &, std::optional<qint64>) { ok = true; }));
        QVERIFY(ok);
        QCOMPARE(other.requests().size(), 1);
        QCOMPARE(other.requests().first().header("Authorization"), QByteArray());
    }

    // A 401 from another host says nothing of this session: no refresh, no repeat with a fresh
    // token to that host, no end of the session; the caller gets the answer on its error path.
    void unauthorizedFromAnotherHost() {
        standin::Server other;
        QVERIFY(other.start(0));
        other.addHandler(QString(), QStringLiteral("/page"), [](const standin::Request &, standin::Server &) {
            standin::Reply r = standin::Reply::envelope(-401, QStringLiteral("未授权"));
            r.status = 401;
            return r;
        });
        bool ok = false;
        std::optional<qint64> errCode;
        QString errMessage;
        QCoro::waitFor(DioUtils::requestNetwork<Json>(
            Method::GET, other.apiRoot() + QStringLiteral("page"), std::nullopt, std::nullopt,
            [&ok](const Json &, std::optional<qint64>) { ok = true; },
            [&](std::optional<qint64> c, std::optional<QString> m, const std::optional<Json> &) {
                errCode = c;
                errMessage = m.value_or(QString());
            }));
        QVERIFY(!ok);
        QCOMPARE(errCode, std::optional<qint64>(-401));
        QCOMPARE(errMessage, QStringLiteral("未授权"));
        QCOMPARE(other.requests().size(), 1);
        QCOMPARE(other.requests().first().header("Authorization"), QByteArray());
        for (const auto &r : server().requests())
            QVERIFY2(r.path != QLatin1String("sys/token/refresh"), qPrintable(r.path));
        QCOMPARE(m_dialogs->tips, QStringList());
        // The session goes on: the API still takes the request with its token.
        bool echoed = false;
        QCoro::waitFor(DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("test/echo"), std::nullopt, std::nullopt,
                                                      [&echoed](const Json &, std::optional<qint64>) { echoed = true; }));
        QVERIFY(echoed);
        QVERIFY(server().requests().last().header("Authorization").startsWith("Bearer at"));
    }

    // An answer beyond the limit of the settings is not read: one clear message.
    void answerBeyondTheLimit_data() {
        QTest::addColumn<bool>("withErr");
        QTest::newRow("onErr") << true;
        QTest::newRow("toast") << false;
    }
    void answerBeyondTheLimit() {
        QFETCH(bool, withErr);
        m_standin->writeConfig(Json{{"maxAnswerBytes", 100000}});
        m_standin->signIn();
        addFault(Fault::Kind::Status, 200, "{\"retCode\":0,\"msg\":\"" + QByteArray(300000, 'x') + "\"}");
        std::optional<qint64> errCode;
        QString errMessage;
        bool ok = false;
        ErrorCallback<Json> err;
        if (withErr)
            err = [&](std::optional<qint64> c, std::optional<QString> m, const std::optional<Json> &) {
                errCode = c;
                errMessage = m.value_or(QString());
            };
        QCoro::waitFor(DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("test/echo"), std::nullopt,
                                                      std::nullopt, [&ok](const Json &, std::optional<qint64>) { ok = true; },
                                                      err));
        m_standin->writeConfig();
        QVERIFY(!ok);
        const QString text = QStringLiteral("服务器返回的数据过大，已停止接收");
        if (withErr) {
            QCOMPARE(errCode, std::optional<qint64>(-1001));
            QCOMPARE(errMessage, text);
            QCOMPARE(m_dialogs->toasts, QStringList());
        } else {
            QCOMPARE(m_dialogs->toasts, QStringList{text});
        }
    }

    // What an answer builds is bounded by its size: many small elements that would each make a
    // record or a tree node stop the read at once with a message of their own, before the
    // memory is taken; a sparse answer reads whole (the budget's floor).
    void answerThatBuildsTooMuch_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("type"); // "goods", "json" or "id"
        QTest::addColumn<bool>("withErr");
        QTest::addColumn<QString>("message"); // "" for success
        QTest::addColumn<int>("rows");
        const auto list = [](int n, const QByteArray &element) {
            QByteArray out = "{\"retCode\":0,\"msg\":\"ok\",\"data\":[";
            out.reserve(qsizetype(n) * (element.size() + 1) + 40);
            for (int i = 0; i < n; ++i) {
                if (i)
                    out += ',';
                out += element;
            }
            return out + "]}";
        };
        QByteArray sparse = "{\"retCode\":0,\"data\":[";
        for (int i = 0; i < 10000; ++i)
            sparse += (i ? ",{\"id\":" : "{\"id\":") + QByteArray::number(i) + '}';
        sparse += "]}";
        const QString tooMuch = QStringLiteral("服务器返回的数据过多，已停止读取");
        QTest::newRow("empty records, onErr") << list(200000, "{}") << "goods" << true << tooMuch << 0;
        QTest::newRow("empty records: toast") << list(200000, "{}") << "goods" << false << tooMuch << 0;
        QTest::newRow("zeros") << list(500000, "0") << "goods" << true << tooMuch << 0;
        // A tree node costs less than a record: it takes more of them to pass the floor.
        QTest::newRow("tree") << list(600000, "{}") << "json" << true << tooMuch << 0;
        QTest::newRow("tree: toast") << list(600000, "{}") << "json" << false << tooMuch << 0;
        // A list where a record was due builds nothing: it is unreadable, not too much.
        QTest::newRow("list for a record") << list(200000, "{}") << "id" << true << QStringLiteral("数据解析错误！") << 0;
        QTest::newRow("sparse rows") << sparse << "goods" << true << "" << 10000;
    }
    void answerThatBuildsTooMuch() {
        QFETCH(QByteArray, body);
        QFETCH(QString, type);
        QFETCH(bool, withErr);
        QFETCH(QString, message);
        QFETCH(int, rows);
        addFault(Fault::Kind::Status, 200, body);
        qsizetype got = -1;
        std::optional<qint64> errCode;
        QString errMessage;
        const auto onErr = [&](std::optional<qint64> c, std::optional<QString> m) {
            errCode = c;
            errMessage = m.value_or(QString());
        };
        if (type == QLatin1String("goods")) {
            ErrorCallback<GoodsListEntity> err;
            if (withErr)
                err = [&](std::optional<qint64> c, std::optional<QString> m, const std::optional<GoodsListEntity> &) { onErr(c, m); };
            QCoro::waitFor(DioUtils::requestNetwork<GoodsListEntity>(
                Method::GET, QStringLiteral("test/echo"), std::nullopt, std::nullopt,
                [&got](const GoodsListEntity &e, std::optional<qint64>) { got = e.data.size(); }, err));
        } else if (type == QLatin1String("json")) {
            ErrorCallback<Json> err;
            if (withErr)
                err = [&](std::optional<qint64> c, std::optional<QString> m, const std::optional<Json> &) { onErr(c, m); };
            QCoro::waitFor(DioUtils::requestNetwork<Json>(
                Method::GET, QStringLiteral("test/echo"), std::nullopt, std::nullopt,
                [&got](const Json &e, std::optional<qint64>) { got = qsizetype(e["data"].size()); }, err));
        } else {
            ErrorCallback<IdEntity> err;
            if (withErr)
                err = [&](std::optional<qint64> c, std::optional<QString> m, const std::optional<IdEntity> &) { onErr(c, m); };
            QCoro::waitFor(DioUtils::requestNetwork<IdEntity>(Method::GET, QStringLiteral("test/echo"), std::nullopt,
                                                              std::nullopt,
                                                              [&got](const IdEntity &, std::optional<qint64>) { got = 0; }, err));
        }
        if (message.isEmpty()) {
            QCOMPARE(got, qsizetype(rows));
            QCOMPARE(errCode, std::nullopt);
            QCOMPARE(m_dialogs->toasts, QStringList());
            return;
        }
        QCOMPARE(got, qsizetype(-1));
        if (withErr) {
            QCOMPARE(errCode, std::optional<qint64>(-1001));
            QCOMPARE(errMessage, message);
            QCOMPARE(m_dialogs->toasts, QStringList());
        } else {
            QCOMPARE(errCode, std::nullopt);
            QCOMPARE(m_dialogs->toasts, QStringList{message});
        }
    }

    // While a 50 MB answer is received and read into records, the event loop keeps turning: a
    // timer keeps firing, and the records arrive whole.
    void timerKeepsFiringWhileALargeAnswerIsRead() {
        QFile seed(QStringLiteral(TEST_DATA_DIR "/json/fuzz/seeds/goods_list.json"));
        QVERIFY(seed.open(QIODevice::ReadOnly));
        const Json row = Json::parse(seed.readAll().toStdString())["data"][0];
        const QByteArray rowText = QByteArray::fromStdString(row.dump());
        const int rows = int(50 * 1000 * 1000 / (rowText.size() + 1)) + 1;
        QByteArray body = "{\"retCode\":0,\"msg\":\"ok\",\"data\":[";
        body.reserve(qsizetype(rows) * (rowText.size() + 1) + 64);
        for (int i = 0; i < rows; ++i) {
            if (i)
                body += ',';
            body += rowText;
        }
        body += "]}";
        QVERIFY(body.size() > 50 * 1000 * 1000);
        addFault(Fault::Kind::Status, 200, body);
        body.clear();

        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 worstGap = 0;
        int ticks = 0;
        QTimer timer;
        timer.setInterval(10);
        connect(&timer, &QTimer::timeout, this, [&] {
            const qint64 now = clock.elapsed();
            worstGap = qMax(worstGap, now - last);
            last = now;
            ++ticks;
        });
        timer.start();
        qsizetype got = -1;
        QCoro::waitFor(DioUtils::requestNetwork<GoodsListEntity>(
            Method::GET, QStringLiteral("test/echo"), std::nullopt, std::nullopt,
            [&got](const GoodsListEntity &e, std::optional<qint64>) { got = e.data.size(); }, {}, false));
        const qint64 total = clock.elapsed();
        timer.stop();
        QCOMPARE(got, qsizetype(rows));
        qInfo("50 MB answer: %lld ms in all, the longest pause of the event loop %lld ms, %d ticks",
              static_cast<long long>(total), static_cast<long long>(worstGap), ticks);
        // The decoding alone takes many times this long; only the hand-overs remain.
        QVERIFY2(worstGap < qMax<qint64>(1500, total / 4), qPrintable(QString::number(worstGap)));
    }

    void unreadableFile() {
        MultipartForm form;
        form.addFile(QStringLiteral("file"), QStringLiteral("/nonexistent/x.xlsx"));
        bool anyCallback = false;
        QCoro::waitFor(DioUtils::uploadFile<Json>(
            form, [&](std::optional<qint64>, std::optional<QString>) { anyCallback = true; },
            [&](const Json &, std::optional<QString>, std::optional<qint64>) { anyCallback = true; },
            QStringLiteral("test/echo")));
        QVERIFY(!anyCallback);
        QCOMPARE(m_dialogs->toasts.size(), 1);
        QCOMPARE(server().requests().size(), 0);
    }

    // Large answers are read on workers while the window's thread switches the language's
    // tables: each message is worded on this thread, by the tables it holds then.
    void decodesOnWorkersWhileTheLanguageChanges() {
        QByteArray body = "{\"retCode\":0,\"msg\":\"ok\",\"data\":[{}";
        for (int i = 1; i < 200000; ++i)
            body += ",{}";
        body += "]}";
        const QString tooMuch = QStringLiteral("服务器返回的数据过多，已停止读取");
        const QStringList words{QStringLiteral("Too much data"), QStringLiteral("Far too much data")};
        Language::setFrameLocale(FrameLocale{QStringLiteral("en"), QString(), QString()});
        const auto restore = qScopeGuard([] {
            Language::setFrameLocale(std::nullopt);
            Language::setFrameTables({});
        });
        const auto swapTables = [&](int i) {
            // A new table each time: the one before it is freed.
            auto table = std::make_shared<TransMap>();
            table->insert(tooMuch, words[i % 2]);
            Language::setFrameTables({{QStringLiteral("en"), table}});
        };
        swapTables(0);
        const QString url = QStringLiteral("test/echo");
        std::vector<QCoro::Task<BaseEntity<GoodsListEntity>>> reads;
        for (int i = 0; i < 24; ++i)
            reads.push_back(DioUtils::_decode<GoodsListEntity>(body, url));
        const auto running = [&reads] {
            return std::any_of(reads.begin(), reads.end(), [](const auto &r) { return !r.isReady(); });
        };
        for (int i = 1; running(); ++i) {
            swapTables(i);
            if (i % 32 == 0)
                QCoreApplication::processEvents();
        }
        for (auto &read : reads) {
            const BaseEntity<GoodsListEntity> e = QCoro::waitFor(std::move(read));
            QCOMPARE(e.code, std::optional<qint64>(-1001));
            QVERIFY2(words.contains(e.message.value_or(QString())), qPrintable(e.message.value_or(QString())));
        }
    }
};

QTEST_GUILESS_MAIN(TstDioUtils)

#include "tst_dio_utils.moc"

} // namespace tst_dio_utils
