// labels: integration
// The sign-in service against the stand-in: password, code and demo sign-in, what is kept
// and where (secret store, never the preferences file), sign-out, codes and password reset.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "network/dio_utils.h"
#include "network/http_transport.h"
#include "network/session_hooks.h"
#include "standin_fixture.h"
#include "standin_mail_routes.h"
#include "test_env.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/pub_function.h"
#include "util/server_area.h"
#include "util/sp_util.h"

#include <QtTest>

namespace tst_login_model {

using Json = nlohmann::ordered_json;

namespace {
const QString kCode = QStringLiteral("13800000001");
const QString kPassword = QStringLiteral("test123");
} // namespace

class TstLoginModel : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    QStringList m_tips;
    QList<std::function<void()>> m_locks;

    standin::Server &server() { return m_standin->server(); }
    QStringList paths() const {
        QStringList out;
        for (const standin::Request &r : m_standin->server().requests())
            out << r.path;
        return out;
    }
    bool secretHeld(const QString &key) const { return m_prefs->secrets->read(key).has_value(); }

    bool signInWith(const QString &code, const QString &password) {
        testenv::wait(LoginModel::setAvailableZone(code));
        LoginAnswer a = testenv::wait(LoginModel::loginApp(code, password));
        return testenv::wait(LoginModel::LoginProcess(a));
    }
    void addAccount(const QString &code, const QString &password, qint64 firmId) {
        standin::Account a;
        a.code = code;
        a.password = password;
        a.firm = {{"firm_id", firmId}, {"owner_id", firmId + 1}, {"firm_name", "另一家"}, {"shop_id", 1}, {"trade_id", 1}};
        server().accounts().append(a);
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        ENV::isDesktop = true;
        DialogHooks::showTips = [this](TipsRequest r) -> QCoro::Task<void> {
            m_tips << r.content;
            co_return;
        };
        LoginModel::lockTimer = [this](std::chrono::milliseconds, std::function<void()> release) { m_locks << release; };
    }
    void init() {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMailRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/firm_session.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        ServerArea::init();
        DioUtils::reset();
        Firm::reset();
        m_tips.clear();
        m_locks.clear();
        LoginModel::codeLocked = false;
    }
    void cleanup() {
        // A sign-in leaves loads running; left alone they would send their next steps to the
        // next case's stand-in, which then sees requests that case never made.
        QTRY_COMPARE_WITH_TIMEOUT(HttpTransport::inFlight(), 0, 15000);
        Firm::reset();
        m_standin.reset();
        m_prefs.reset();
    }

    void accountAndPasswordRules_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tel");
        QTest::addColumn<bool>("email");
        QTest::addColumn<bool>("password");
        QTest::newRow("13 phone") << "13912345678" << true << false << false;
        QTest::newRow("12 prefix") << "12912345678" << false << false << false;
        QTest::newRow("10 digits") << "1391234567" << false << false << false;
        QTest::newRow("mail") << "a.b-c_d@my-host.example.com" << false << true << false;
        QTest::newRow("no dot after at") << "ab@localhost" << false << false << false;
        QTest::newRow("3+3") << "abc123" << false << false << true;
        QTest::newRow("letters only") << "abcdef" << false << false << false;
        QTest::newRow("digits only") << "12345678" << false << false << false;
        QTest::newRow("30 long") << "abcdefghij0123456789abcdefghij" << false << false << true;
    }
    void accountAndPasswordRules() {
        QFETCH(QString, text);
        QFETCH(bool, tel);
        QFETCH(bool, email);
        QFETCH(bool, password);
        QCOMPARE(LoginModel::matchedTel(text), tel);
        QCOMPARE(LoginModel::matchedEmail(text), email);
        QCOMPARE(LoginModel::matchedPassword(text), password);
    }

    void searchTellsTheAccountKind() {
        addAccount(QStringLiteral("13800000002"), QString(), 1500);
        auto withPassword = testenv::wait(LoginModel::searchCode(kCode));
        QVERIFY(withPassword && withPassword->id && withPassword->setPassword == true);
        auto without = testenv::wait(LoginModel::searchCode(QStringLiteral("13800000002")));
        QVERIFY(without && without->id && without->setPassword != true);
        auto none = testenv::wait(LoginModel::searchCode(QStringLiteral("13800000009")));
        QVERIFY(none && !none->id);
        server().addFault({.kind = standin::Fault::Kind::BadGateway, .path = QStringLiteral("sys/login/search_code")});
        QVERIFY(!testenv::wait(LoginModel::searchCode(kCode)));
    }

    void passwordSignInFillsTheSessionAndKeepsSecretsOutOfThePreferences() {
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        QVERIFY(signInWith(kCode, kPassword));

        // The zone first, then the sign-in; the service checked signature and credentials.
        const QStringList order = paths();
        QCOMPARE(order.value(0), QStringLiteral("sys/register/available_zone"));
        QCOMPARE(order.value(1), QStringLiteral("sys/login/app"));
        const standin::Request login = server().requestsTo(QStringLiteral("sys/login/app")).value(0);
        QCOMPARE(login.verdict, QStringLiteral("ok"));
        const Json body = login.json();
        QCOMPARE(QString::fromStdString(body["device"].get<std::string>()), QStringLiteral("DESKTOP"));
        QVERIFY(body["code"].get<std::string>() != kCode.toStdString());
        QVERIFY(!login.body.contains(kPassword.toUtf8()));
        QVERIFY(order.contains(QStringLiteral("sys/firm/info")));
        QVERIFY(order.contains(QStringLiteral("other/config/bill")));

        QCOMPARE(Firm::data.firmId, std::optional<qint64>(1001));
        QVERIFY(Firm::config.has_value());
        QCOMPARE(LoginModel::accountCodes(), QStringList{kCode});
        QVERIFY(secretHeld(QStringLiteral("accessToken")));
        QVERIFY(secretHeld(QStringLiteral("refreshToken")));
        QCOMPARE(LoginModel::rememberedPassword(kCode), std::optional<QString>(kPassword));

        // The preferences file holds no token and no password; a new run still has them.
        SpUtil::flush();
        const QString token = SpUtil::getString(QStringLiteral("accessToken")).value_or(QString());
        QVERIFY(!token.isEmpty());
        const QByteArray file = m_prefs->fileText();
        QVERIFY(!file.contains(token.toUtf8()));
        QVERIFY(!file.contains(kPassword.toUtf8()));
        QVERIFY(file.contains("rememberState"));
        m_prefs->reopen();
        QCOMPARE(SpUtil::getString(QStringLiteral("accessToken")), std::optional<QString>(token));
        QCOMPARE(LoginModel::rememberedPassword(kCode), std::optional<QString>(kPassword));
    }

    void passwordIsKeptOnlyWhenAskedAndOnlyForItsAccount() {
        const QString other = QStringLiteral("13800000003");
        addAccount(other, QStringLiteral("other99"), 1600);
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        QVERIFY(signInWith(kCode, kPassword));
        QVERIFY(!LoginModel::rememberedPassword(kCode));

        SpUtil::putBool(QStringLiteral("rememberState"), true);
        QVERIFY(signInWith(other, QStringLiteral("other99")));
        QCOMPARE(LoginModel::rememberedPassword(other), std::optional<QString>(QStringLiteral("other99")));
        QVERIFY(!LoginModel::rememberedPassword(kCode));
        QCOMPARE(LoginModel::accountCodes(), (QStringList{other, kCode}));

        // Remember turned off again: that account's password goes.
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        QVERIFY(signInWith(other, QStringLiteral("other99")));
        QVERIFY(!LoginModel::rememberedPassword(other));
    }

    void accountListKeepsThreeMostRecent() {
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        const QStringList codes = {QStringLiteral("13800000011"), QStringLiteral("13800000012"),
                                   QStringLiteral("13800000013"), QStringLiteral("13800000014")};
        for (int i = 0; i < codes.size(); ++i) {
            addAccount(codes[i], QStringLiteral("pass%1a").arg(i), 1700 + i * 10);
            QVERIFY(signInWith(codes[i], QStringLiteral("pass%1a").arg(i)));
        }
        QCOMPARE(LoginModel::accountCodes(), (QStringList{codes[3], codes[2], codes[1]}));
        QVERIFY(!LoginModel::rememberedPassword(codes[0])); // dropped with its code
        QVERIFY(signInWith(codes[2], QStringLiteral("pass2a")));
        QCOMPARE(LoginModel::accountCodes(), (QStringList{codes[2], codes[3], codes[1]}));
    }

    void demoSignInRemembersNothing() {
        server().accounts().append({.code = QStringLiteral("13900000000"), .password = QStringLiteral("demo123"),
                                    .demo = true, .tradeId = 1, .firm = {{"firm_id", 3001}, {"owner_id", 4001}}});
        LoginAnswer a = testenv::wait(LoginModel::loginDemo(1));
        QVERIFY(testenv::wait(LoginModel::LoginProcess(a)));
        QVERIFY(LoginModel::accountCodes().isEmpty());
        QVERIFY(!SpUtil::haveKey(QStringLiteral("device")).value_or(true));
        QVERIFY(secretHeld(QStringLiteral("accessToken")));
        QVERIFY(Firm::signedIn());
    }

    void signOutDropsTokensFromStoreAndClient() {
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        QVERIFY(signInWith(kCode, kPassword));
        LoginModel::signOut();
        QVERIFY(!secretHeld(QStringLiteral("accessToken")));
        QVERIFY(!secretHeld(QStringLiteral("refreshToken")));
        QVERIFY(!LoginModel::rememberedPassword(kCode));
        QVERIFY(!SpUtil::getBool(QStringLiteral("rememberState")));
        QCOMPARE(LoginModel::accountCodes(), QStringList{kCode});
        testenv::wait(LoginModel::searchCode(kCode));
        const auto searches = server().requestsTo(QStringLiteral("sys/login/search_code"));
        QCOMPARE(searches.size(), 1);
        QVERIFY(searches.first().header("Authorization").isEmpty());
    }

    void failedSignInsShowTheirMessageAndStoreNothing_data() {
        // 0 wrong password, 1 negative code, 2 no code, 3 unreachable, 4 not JSON, 5 a 50 MB message
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("tips"); // "" any text, "…" a cut one
        QTest::newRow("wrong password") << 0 << "密码错误";
        QTest::newRow("negative code") << 1 << "账号已停用";
        QTest::newRow("no code") << 2 << "网络异常或服务器访问失败！";
        QTest::newRow("unreachable") << 3 << "";
        QTest::newRow("not JSON") << 4 << "数据解析错误！";
        QTest::newRow("50 MB message") << 5 << "…";
    }
    void failedSignInsShowTheirMessageAndStoreNothing() {
        QFETCH(int, kind);
        QFETCH(QString, tips);
        QString password = kPassword;
        if (kind == 0)
            password = QStringLiteral("wrong1");
        if (kind == 1)
            server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("sys/login/app"),
                               .code = -5, .message = QStringLiteral("账号已停用")});
        if (kind == 2)
            server().addFault({.kind = standin::Fault::Kind::Status, .path = QStringLiteral("sys/login/app"),
                               .status = 200, .body = "{\"msg\":\"x\"}"});
        if (kind == 3)
            DioUtils::setBaseUrl(QStringLiteral("http://127.0.0.1:1/v1/"));
        if (kind == 4)
            server().addFault({.kind = standin::Fault::Kind::Malformed, .path = QStringLiteral("sys/login/app")});
        if (kind == 5)
            server().addFault({.kind = standin::Fault::Kind::NegativeCode, .path = QStringLiteral("sys/login/app"),
                               .code = -1, .message = QString(50 * 1000 * 1000 / 3, QChar(0x957F))});
        LoginAnswer a = testenv::wait(LoginModel::loginApp(kCode, password));
        QVERIFY(!testenv::wait(LoginModel::LoginProcess(a)));
        QCOMPARE(m_tips.size(), 1); // one dialog for one failed sign-in
        if (tips == QString(QChar(0x2026)))
            QVERIFY(m_tips.first().size() <= 301 && m_tips.first().endsWith(QChar(0x2026)));
        else if (!tips.isEmpty())
            QCOMPARE(m_tips.first(), tips);
        else
            QVERIFY(!m_tips.first().isEmpty());
        QVERIFY(!secretHeld(QStringLiteral("accessToken")));
        QVERIFY(LoginModel::accountCodes().isEmpty());
        QVERIFY(!Firm::signedIn());
    }

    // A sign-in answer without a usable access token is a failed sign-in: one tips dialog,
    // nothing stored, no session load with a broken token.
    void signInWithoutUsableTokenIsRefused_data() {
        QTest::addColumn<int>("retCode");
        QTest::addColumn<QByteArray>("token"); // the JSON of data.token; empty: no such key
        QTest::newRow("no token") << 1 << QByteArray();
        QTest::newRow("token record null") << 1 << QByteArray("null");
        QTest::newRow("token null") << 1 << QByteArray(R"({"token": null, "refresh_token": "r"})");
        QTest::newRow("token a list") << 1 << QByteArray(R"({"token": ["t"], "refresh_token": "r"})");
        QTest::newRow("token a number") << 1 << QByteArray(R"({"token": 7, "refresh_token": "r"})");
        QTest::newRow("code 0, empty token") << 0 << QByteArray(R"({"token": "", "refresh_token": "r"})");
    }
    void signInWithoutUsableTokenIsRefused() {
        QFETCH(int, retCode);
        QFETCH(QByteArray, token);
        server().addHandler(QStringLiteral("POST"), QStringLiteral("sys/login/app"),
                            [retCode, token](const standin::Request &, standin::Server &) {
                                Json data = {{"firm_id", 1001}, {"code", "13800000001"}};
                                if (!token.isEmpty())
                                    data["token"] = Json::parse(token.toStdString());
                                return standin::Reply::envelope(retCode, QStringLiteral("登录成功"), data);
                            },
                            false);
        QVERIFY(!signInWith(kCode, kPassword));
        QCOMPARE(m_tips, QStringList{QStringLiteral("登录失败：服务器没有返回有效的登录凭证，请稍后重试")});
        QVERIFY(!secretHeld(QStringLiteral("accessToken")));
        QVERIFY(!Firm::signedIn());
        QVERIFY(LoginModel::accountCodes().isEmpty());
        QVERIFY(!paths().contains(QStringLiteral("sys/firm/info")));
    }

    // A session load (or a reload of the settings) that meets a refused token refresh stops:
    // one dialog, one return to the sign-in form, no main form, nothing more of that session
    // sent, and its tokens and data gone.
    void refusedRefreshStopsTheSessionLoad_data() {
        QTest::addColumn<bool>("atSignIn");
        QTest::newRow("session load") << true;
        QTest::newRow("settings reload") << false;
    }
    void refusedRefreshStopsTheSessionLoad() {
        QFETCH(bool, atSignIn);
        int back = 0;
        const auto saved = sessionHooks().backToLogin;
        sessionHooks().backToLogin = [&back] { ++back; };
        const QString first = atSignIn ? QStringLiteral("sys/firm/info") : QStringLiteral("other/config/system");
        if (!atSignIn)
            QVERIFY(signInWith(kCode, kPassword));
        server().clearRequests();
        server().setRefuseRefresh(true);
        server().addFault({.kind = standin::Fault::Kind::Unauthorized, .path = first});
        if (atSignIn)
            QVERIFY(!signInWith(kCode, kPassword));
        else
            testenv::wait(Firm::refreshConfig());
        sessionHooks().backToLogin = saved;
        QCOMPARE(m_tips, QStringList{QStringLiteral("为保证你的数据安全，请重新登录系统")});
        QCOMPARE(back, 1);
        const QStringList order = paths();
        QCOMPARE(order.mid(order.indexOf(first)), (QStringList{first, QStringLiteral("sys/token/refresh")}));
        QVERIFY(!secretHeld(QStringLiteral("accessToken")));
        QVERIFY(!secretHeld(QStringLiteral("refreshToken")));
        QVERIFY(!Firm::signedIn());
    }

    void codeZeroFillsTheSessionButDoesNotEnter() {
        server().addHandler(QStringLiteral("POST"), QStringLiteral("sys/login/app"), [](const standin::Request &, standin::Server &s) {
            const standin::Tokens t = s.issueTokens(QStringLiteral("13800000001"));
            Json data = {{"firm_id", 1001}, {"code", "13800000001"},
                         {"token", {{"token", t.token.toStdString()}, {"refresh_token", t.refreshToken.toStdString()}}}};
            return standin::Reply::envelope(0, QStringLiteral("请先完善资料"), data);
        }, false);
        LoginAnswer a = testenv::wait(LoginModel::loginApp(kCode, kPassword));
        QCOMPARE(a.retCode, std::optional<qint64>(0));
        QVERIFY(!testenv::wait(LoginModel::LoginProcess(a)));
        QVERIFY(Firm::signedIn());
        QVERIFY(Firm::config.has_value());
        QVERIFY(secretHeld(QStringLiteral("accessToken")));
        QVERIFY(m_tips.isEmpty());
    }

    void codesAreSentCheckedAndLocked() {
        QVERIFY(!testenv::wait(LoginModel::sendVerifyCode(QStringLiteral("nonsense"), QStringLiteral("login"))));
        QVERIFY(server().requests().isEmpty());

        QVERIFY(testenv::wait(LoginModel::sendVerifyCode(kCode, QStringLiteral("reset_password"))));
        QVERIFY(LoginModel::codeLocked);
        QCOMPARE(m_locks.size(), 1);
        QCOMPARE(LoginModel::lockDuration(kCode), std::chrono::milliseconds(60000));
        QCOMPARE(LoginModel::lockDuration(QStringLiteral("a@b.cn")), std::chrono::milliseconds(120000));
        m_locks.first()();
        QVERIFY(!LoginModel::codeLocked);

        // Format complaints send nothing.
        server().clearRequests();
        QCOMPARE(testenv::wait(LoginModel::verifySmsCode(kCode, QStringLiteral("123"), QStringLiteral("reset_password"))),
                 std::nullopt);
        QCOMPARE(m_tips.value(0), QStringLiteral("验证码输入不正确"));
        QVERIFY(server().requests().isEmpty());

        // A change before the check is refused by the service.
        QVERIFY(!testenv::wait(LoginModel::resetPassword(kCode, QStringLiteral("newpass1"))));
        const QString sent = server().sentCode(kCode, QStringLiteral("reset_password")).value_or(QString());
        const QString wrong = sent == QLatin1String("0000") ? QStringLiteral("1111") : QStringLiteral("0000");
        QCOMPARE(testenv::wait(LoginModel::verifySmsCode(kCode, wrong, QStringLiteral("reset_password"))),
                 std::optional<qint64>(-2));
        QCOMPARE(testenv::wait(LoginModel::verifySmsCode(kCode, sent, QStringLiteral("reset_password"))),
                 std::optional<qint64>(0));
        QVERIFY(testenv::wait(LoginModel::resetPassword(kCode, QStringLiteral("newpass1"))));
        QCOMPARE(server().account(kCode)->password, QStringLiteral("newpass1"));
        // The check is used up.
        QVERIFY(!testenv::wait(LoginModel::resetPassword(kCode, QStringLiteral("again22"))));
        QCOMPARE(server().account(kCode)->password, QStringLiteral("newpass1"));
    }

    void registrationSignsInToTheNewFirm() {
        const QString code = QStringLiteral("new.shop@example.com");
        QVERIFY(testenv::wait(LoginModel::sendVerifyCode(code, QStringLiteral("register"))));
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/verify_email")).size() == 1);
        const QString sent = server().sentCode(code, QStringLiteral("register")).value_or(QString());
        QCOMPARE(testenv::wait(LoginModel::verifySmsCode(code, sent, QStringLiteral("register"))), std::optional<qint64>(0));
        testenv::wait(LoginModel::setAvailableZone(code));
        LoginAnswer a = testenv::wait(LoginModel::registerApp(code, QStringLiteral("shop123"), QStringLiteral("新店"), 2));
        QCOMPARE(a.retCode, std::optional<qint64>(1));
        const Json body = server().requestsTo(QStringLiteral("sys/register/firm")).value(0).json();
        QCOMPARE(body["trade_id"], Json(2));
        QCOMPARE(body["set_pass"], Json(true));
        QVERIFY(body["utc"].is_number_float());
        QVERIFY(testenv::wait(LoginModel::LoginProcess(a)));
        QCOMPARE(LoginModel::accountCodes(), QStringList{code});
        QCOMPARE(server().account(code)->password, QStringLiteral("shop123"));
    }

    void zoneMainCodeAndVersion() {
        server().clearRequests();
        testenv::wait(LoginModel::setAvailableZone(QString()));
        QVERIFY(server().requests().isEmpty());
        QCOMPARE(DioUtils::baseUrl(), ServerArea::currArea().apiUrl + QStringLiteral("globle_zone/v1/"));
        const auto v = testenv::wait(LoginModel::versionInfo());
        QVERIFY(v.has_value());
        QCOMPARE(v->upgradeType, 0);
        QVERIFY(signInWith(kCode, kPassword));
        QCOMPARE(testenv::wait(LoginModel::getMainCode()), std::optional<QString>(kCode));
    }

    void legacySecretsMoveOutOfThePreferences() {
        SpUtil::reset();
        QFile f(m_prefs->filePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const Json entry = {{"code", kCode.toStdString()}, {"password", kPassword.toStdString()}};
        const Json old = {{"accountList", Json::array({entry.dump()})}, {"accessToken", "old-token"}, {"rememberState", true}};
        f.write(QByteArray::fromStdString(old.dump()));
        f.close();
        m_prefs->secrets = std::make_shared<MemorySecretStore>();
        m_prefs->reopen();
        LoginModel::moveLegacySecrets();
        SpUtil::flush();
        QCOMPARE(SpUtil::getString(QStringLiteral("accessToken")), std::optional<QString>(QStringLiteral("old-token")));
        QCOMPARE(LoginModel::rememberedPassword(kCode), std::optional<QString>(kPassword));
        QCOMPARE(LoginModel::accountCodes(), QStringList{kCode});
        const QByteArray file = m_prefs->fileText();
        QVERIFY(!file.contains("old-token"));
        QVERIFY(!file.contains(kPassword.toUtf8()));
        QVERIFY(file.contains(kCode.toUtf8())); // the codes are preferences
        QVERIFY(!m_prefs->secrets->read(QStringLiteral("accountList")));
    }
};

QTEST_GUILESS_MAIN(TstLoginModel)

#include "tst_login_model.moc"

} // namespace tst_login_model
