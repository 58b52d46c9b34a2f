// labels: integration
// The compact sign-in page's roads against the stand-in, without the screen: which requests
// go out in which order and which page each road reaches; the start-up sequence.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "model/login/login_page_road.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/server_area.h"
#include "util/sp_util.h"

#include <QtTest>

namespace tst_login_page_road {

using Json = nlohmann::ordered_json;

namespace {
const QString kKnown = QStringLiteral("13800000001"); // password "test123"
const QString kNoPassword = QStringLiteral("13800000022");
const QString kUnknown = QStringLiteral("13900000009");
} // namespace

class TstLoginPageRoad : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    QStringList m_reached;
    QList<qint64> m_delays;
    bool m_answerCode = true;

    standin::Server &server() { return m_standin->server(); }
    // The sign-in requests, in order, without the session loads that follow a sign-in.
    QStringList signInPaths() const {
        QStringList out;
        for (const standin::Request &r : m_standin->server().requests())
            if (r.path.startsWith(QLatin1String("sys/login/")) || r.path.startsWith(QLatin1String("sys/register/")))
                out << r.path.section(QLatin1Char('/'), 2);
        return out;
    }

    LoginPageOpener opener() {
        LoginPageOpener o;
        o.smsCode = [this](QString account, QString type, bool) -> QCoro::Task<std::optional<QString>> {
            m_reached << QStringLiteral("sms:") + type;
            const std::optional<QString> sent = server().sentCode(account, type);
            if (!m_answerCode || !sent)
                co_return std::nullopt;
            // What the code page does before it gives the code back.
            const auto checked = co_await LoginModel::verifySmsCode(account, *sent, type);
            co_return checked == 0 ? sent : std::nullopt;
        };
        o.inputPassword = [this](QString, QString) -> QCoro::Task<std::optional<QString>> {
            m_reached << QStringLiteral("password");
            co_return QStringLiteral("abc123");
        };
        o.selectTrade = [this](QString account, QString password, QString name) {
            m_reached << QStringLiteral("trade:") + account + QLatin1Char('|') + password + QLatin1Char('|') + name;
        };
        o.home = [this] { m_reached << QStringLiteral("home"); };
        o.focusPassword = [this] { m_reached << QStringLiteral("focus"); };
        o.guide = [this]() -> QCoro::Task<void> {
            m_reached << QStringLiteral("guide");
            SpUtil::putBool(QStringLiteral("keyGuide"), false);
            co_return;
        };
        o.selectServerArea = [this]() -> QCoro::Task<void> {
            m_reached << QStringLiteral("area");
            co_return;
        };
        o.otherInfo = [this]() -> QCoro::Task<void> {
            m_reached << QStringLiteral("otherInfo");
            co_return;
        };
        return o;
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        ENV::isDesktop = false;
        LoginPageRoad::schedule = [this](std::chrono::milliseconds d, QObject *, std::function<void()> then) {
            m_delays << d.count();
            then();
        };
        LoginModel::lockTimer = [](std::chrono::milliseconds, std::function<void()>) {};
    }
    void init() {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/firm_session.json")));
        standin::Account a;
        a.code = kNoPassword;
        a.smsCode = QStringLiteral("4321");
        a.firm = {{"firm_id", 1800}, {"owner_id", 1801}, {"firm_name", "无密码"}, {"shop_id", 1}, {"trade_id", 1}};
        server().accounts().append(a);
        SpUtil::putString(QStringLiteral("serverAreaKey"), QStringLiteral("china"));
        ServerArea::init();
        DioUtils::reset();
        Firm::reset();
        LoginModel::codeLocked = false;
        m_reached.clear();
        m_delays.clear();
        m_answerCode = true;
    }
    void cleanup() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }

    void roads_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("password"); // typed into the password field
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("forgot");
        QTest::addColumn<bool>("codeZero");
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("reached");
        QTest::addColumn<QString>("said"); // toast or tips

        QTest::newRow("empty") << "" << "" << "" << false << false << false << QStringList() << QStringList()
                               << "输入手机号或邮箱地址";
        QTest::newRow("neither phone nor mail")
            << "abc" << "" << "" << false << false << false << QStringList() << QStringList() << "输入手机号或邮箱地址";
        QTest::newRow("unknown, code locked") << kUnknown << "" << "" << true << false << false
                                              << QStringList{"search_code"} << QStringList() << "请稍后再获取验证码";
        QTest::newRow("unknown: code, then trade")
            << kUnknown << "" << "" << false << false << false
            << QStringList{"search_code", "sms_code", "verify_sms_code"}
            << QStringList{"sms:register", "trade:" + kUnknown + "||"} << "";
        QTest::newRow("known, password empty") << kKnown << "" << "" << false << false << false
                                               << QStringList{"search_code", "available_zone"} << QStringList{"focus"}
                                               << "";
        QTest::newRow("known, password typed")
            << kKnown << "test123" << "" << false << false << false
            << QStringList{"search_code", "available_zone", "available_zone", "app"} << QStringList{"home"} << "";
        QTest::newRow("known, answer code 0 stays")
            << kKnown << "test123" << "" << false << false << true
            << QStringList{"search_code", "available_zone", "available_zone", "app"} << QStringList() << "";
        QTest::newRow("no password, code locked") << kNoPassword << "" << "" << true << false << false
                                                  << QStringList{"search_code", "available_zone"}
                                                  << QStringList{"sms:login"} << "";
        QTest::newRow("no password: code, new password")
            << kNoPassword << "" << "" << false << false << false
            << QStringList{"search_code", "available_zone", "sms_code", "verify_sms_code", "reset_password",
                           "available_zone", "app"}
            << QStringList{"sms:login", "password", "home"} << "";
        QTest::newRow("no password: remembered one reused")
            << kNoPassword << "" << "abc123" << false << false << false
            << QStringList{"search_code", "available_zone", "sms_code", "verify_sms_code", "reset_password",
                           "available_zone", "app"}
            << QStringList{"sms:login", "home"} << "";
        QTest::newRow("forgot password")
            << kKnown << "" << "" << false << true << false
            << QStringList{"sms_code", "verify_sms_code", "reset_password", "available_zone", "app"}
            << QStringList{"sms:reset_password", "password", "home"} << "";
        QTest::newRow("forgot, account not valid") << "abc" << "" << "" << false << true << false << QStringList()
                                                   << QStringList() << "登录账号不合法，无法重设密码";
    }
    void roads() {
        QFETCH(QString, account);
        QFETCH(QString, password);
        QFETCH(QString, remembered);
        QFETCH(bool, locked);
        QFETCH(bool, forgot);
        QFETCH(bool, codeZero);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, reached);
        QFETCH(QString, said);
        if (!remembered.isEmpty()) {
            SpUtil::putObjectList(QStringLiteral("accountList"), {Json{{"code", account.toStdString()}}});
            LoginModel::setRememberedPassword(account, remembered);
        }
        LoginPageRoad road(opener());
        road.start();
        road.setAccountText(account);
        road.setPasswordText(password);
        if (LoginModel::matchedTel(account)) {
            // start() looks a remembered account up too; both look-ups must be in before the count
            const qsizetype searches = remembered.isEmpty() ? 1 : 2;
            QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/login/search_code")).size(), searches);
            QTRY_VERIFY(road.btnText() != QStringLiteral("注册 / 登录"));
        }
        QTest::qWait(20); // the sign-in's follow-ups have run
        server().clearRequests();
        LoginModel::codeLocked = locked;
        if (codeZero)
            server().addFault({.kind = standin::Fault::Kind::Status,
                               .path = QStringLiteral("sys/login/app"),
                               .status = 200,
                               .body = R"({"retCode":0,"msg":"ok","data":{"code":"13800000001","firm_id":1001}})"});
        testenv::wait(forgot ? road.forgotPassword() : road.pressMain());
        QCOMPARE(signInPaths(), paths);
        QCOMPARE(m_reached, reached);
        const QStringList words = m_dialogs->toasts + m_dialogs->tips;
        if (!said.isEmpty())
            QVERIFY2(words.contains(said), qPrintable(words.join('|')));
        if (reached.contains(QStringLiteral("focus"))) {
            QCOMPARE(road.btnText(), QStringLiteral("登录"));
            QVERIFY(road.showPassword());
            QCOMPARE(m_delays, QList<qint64>{500});
        }
    }

    void buttonTextFollowsTheAccount_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("password");
        QTest::newRow("known") << kKnown << "登录" << true;
        QTest::newRow("no password") << kNoPassword << "获取验证码登录" << false;
        QTest::newRow("unknown") << kUnknown << "注册新用户" << false;
        QTest::newRow("not an account") << "abc" << "注册 / 登录" << false;
    }
    void buttonTextFollowsTheAccount() {
        QFETCH(QString, account);
        QFETCH(QString, text);
        QFETCH(bool, password);
        LoginPageRoad road(opener());
        road.setAccountText(account);
        QTRY_COMPARE(road.btnText(), text);
        QCOMPARE(road.showPassword(), password);
        // A late answer for a text that is gone changes nothing.
        road.setAccountText(kKnown);
        road.setAccountText(QStringLiteral("x"));
        QTest::qWait(300); // a late answer that must change nothing: a fixed wait is the check
        QCOMPARE(road.btnText(), QStringLiteral("注册 / 登录"));
    }

    void firstRunAsksAndDoesNotSignIn() {
        SpUtil::putObjectList(QStringLiteral("accountList"), {Json{{"code", kKnown.toStdString()}}});
        LoginModel::setRememberedPassword(kKnown, QStringLiteral("test123"));
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        LoginPageRoad road(opener());
        QVERIFY(road.showGuide());
        road.start();
        QCOMPARE(road.accountText(), kKnown);
        QCOMPARE(road.currentPassword(), std::optional<QString>(QStringLiteral("test123")));
        testenv::wait(road.initSplash());
        QVERIFY(road.ready());
        QCOMPARE(m_reached, (QStringList{"guide", "area", "otherInfo"}));
        QTest::qWait(300); // the sign-in's follow-ups have run
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/app")).isEmpty());

        // The next start: no consent, and the remembered account signs in by itself.
        m_reached.clear();
        LoginPageRoad again(opener());
        QVERIFY(!again.showGuide());
        again.start();
        testenv::wait(again.initSplash());
        QTRY_COMPARE_WITH_TIMEOUT(m_reached, (QStringList{"area", "otherInfo", "home"}), 8000);
    }

    void withoutRememberStateNoAutomaticSignIn() {
        SpUtil::putBool(QStringLiteral("keyGuide"), false);
        SpUtil::putObjectList(QStringLiteral("accountList"), {Json{{"code", kKnown.toStdString()}}});
        LoginModel::setRememberedPassword(kKnown, QStringLiteral("test123"));
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        LoginPageRoad road(opener());
        testenv::wait(road.initSplash());
        QTest::qWait(300); // what must not come has had its time
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/app")).isEmpty());
        QCOMPARE(m_reached, (QStringList{"area", "otherInfo"}));
    }
};

QTEST_GUILESS_MAIN(TstLoginPageRoad)

#include "tst_login_page_road.moc"

} // namespace tst_login_page_road
