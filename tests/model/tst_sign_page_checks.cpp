// labels: integration
// The compact sign-in pages' decisions: the order of their checks, the code countdown, the
// password change of the signed-in account (token-authorised, no code) and the trade
// page's entry with its busy guard.
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "model/login/sign_page_checks.h"
#include "network/dio_utils.h"
#include "scripted_dialogs.h"
#include "standin_fixture.h"
#include "test_env.h"
#include "util/env.h"
#include "util/server_area.h"
#include "util/sp_util.h"

#include <QtTest>

namespace tst_sign_page_checks {

using Json = nlohmann::ordered_json;

namespace {
const QString kCode = QStringLiteral("13800000001");
const QString kRule = QStringLiteral("为了你的数据安全\n密码须包含字母和数字，至少6个字符");
} // namespace

class TstSignPageChecks : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;

    standin::Server &server() { return m_standin->server(); }
    void signIn(const QString &code, const QString &password) {
        testenv::wait(LoginModel::setAvailableZone(code));
        LoginAnswer a = testenv::wait(LoginModel::loginApp(code, password));
        QVERIFY(testenv::wait(LoginModel::LoginProcess(a)));
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        ENV::isDesktop = false;
    }
    void init() {
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        m_standin = std::make_unique<testenv::StandinFixture>();
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/firm_session.json")));
        SpUtil::putString(QStringLiteral("serverAreaKey"), QStringLiteral("china"));
        ServerArea::init();
        DioUtils::reset();
        Firm::reset();
    }
    void cleanup() {
        Firm::reset();
        m_dialogs.reset();
        m_standin.reset();
        m_prefs.reset();
    }

    void registerNextOrder_data() {
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("verified");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("empty account first") << "" << false << "" << "" << "账号不能为空";
        QTest::newRow("code not verified") << kCode << false << "abc123" << "abc123" << "验证码不匹配！";
        QTest::newRow("empty password") << kCode << true << "" << "x" << "密码不能为空！";
        QTest::newRow("repeat differs in its last digit") << kCode << true << "abc123" << "abc124"
                                                          << "两次密码输入不一致！，请重新输入";
        QTest::newRow("six letters twice") << kCode << true << "abcdef" << "abcdef" << kRule;
        QTest::newRow("all pass") << kCode << true << "abc123" << "abc123" << "";
    }
    void registerNextOrder() {
        QFETCH(QString, account);
        QFETCH(bool, verified);
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, refusal);
        QCOMPARE(SignPageChecks::registerNext(account, verified, password, repeat).value_or(QString()), refusal);
    }

    void passwordPagesOrder_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeat");
        QTest::addColumn<QString>("input");  // InputPasswordPage
        QTest::addColumn<QString>("change"); // ResetPasswordPage: the mismatch comes first
        QTest::newRow("empty first, second typed") << "" << "abc123" << "密码不能为空！" << "两次输入密码不一致";
        QTest::newRow("both empty") << "" << "" << "密码不能为空！" << "新密码不能为空";
        QTest::newRow("differ") << "abc123" << "abc12" << "两次密码输入不一致！，请重新输入" << "两次输入密码不一致";
        QTest::newRow("rule") << "123456" << "123456" << kRule << kRule;
        QTest::newRow("fine") << "abc123" << "abc123" << "" << "";
    }
    void passwordPagesOrder() {
        QFETCH(QString, password);
        QFETCH(QString, repeat);
        QFETCH(QString, input);
        QFETCH(QString, change);
        QCOMPARE(SignPageChecks::inputPassword(password, repeat).value_or(QString()), input);
        QCOMPARE(SignPageChecks::resetPassword(password, repeat).value_or(QString()), change);
    }

    void countdownFromTotalLessOneToZero_data() {
        QTest::addColumn<bool>("tel");
        QTest::addColumn<int>("first");
        QTest::newRow("phone") << true << 59;
        QTest::newRow("mail") << false << 119;
    }
    void countdownFromTotalLessOneToZero() {
        QFETCH(bool, tel);
        QFETCH(int, first);
        CodeCountdown c;
        QVERIFY(!c.running());
        c.start(CodeCountdown::totalFor(tel));
        QVERIFY(c.tick());
        QCOMPARE(c.remaining(), first);
        int ticks = 1;
        while (c.tick())
            ++ticks;
        QCOMPARE(ticks, first + 1);
        QCOMPARE(c.remaining(), 0);
        QVERIFY(!c.running());
        c.start(CodeCountdown::totalFor(tel)); // may start again once run out
        QVERIFY(c.tick());
        QCOMPARE(c.remaining(), first);
    }

    void signedInAccountChangesItsPasswordWithoutCode() {
        signIn(kCode, QStringLiteral("test123"));
        // Not remembered on this device: nothing stored.
        SpUtil::putObjectList(QStringLiteral("accountList"), {});
        LoginModel::forgetPassword(kCode);
        QVERIFY(testenv::wait(changeSignedInPassword(QStringLiteral("new123"), QStringLiteral("new123"))));
        QCOMPARE(server().account(kCode)->password, QStringLiteral("new123"));
        QVERIFY(!LoginModel::rememberedPassword(kCode));
        QVERIFY(m_dialogs->toasts.contains(QStringLiteral("密码修改成功")));
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/verify_sms_code")).isEmpty());

        // Remembered: the stored password follows.
        SpUtil::putObjectList(QStringLiteral("accountList"), {Json{{"code", kCode.toStdString()}}});
        QVERIFY(testenv::wait(changeSignedInPassword(QStringLiteral("abc999"), QStringLiteral("abc999"))));
        QCOMPARE(LoginModel::rememberedPassword(kCode), std::optional<QString>(QStringLiteral("abc999")));

        // A mismatch sends nothing.
        server().clearRequests();
        QVERIFY(!testenv::wait(changeSignedInPassword(QString(), QStringLiteral("x"))));
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/reset_password")).isEmpty());
        QCOMPARE(m_dialogs->toasts.last(), QStringLiteral("两次输入密码不一致"));
    }

    void anotherAccountsTokenDoesNotChangeAPassword() {
        standin::Account other;
        other.code = QStringLiteral("13800000055");
        other.password = QStringLiteral("old123");
        other.firm = {{"firm_id", 1700}, {"owner_id", 1701}, {"shop_id", 1}, {"trade_id", 1}};
        server().accounts().append(other);
        signIn(kCode, QStringLiteral("test123"));
        QVERIFY(!testenv::wait(LoginModel::resetPassword(other.code, QStringLiteral("abc123"))));
        QCOMPARE(server().account(other.code)->password, QStringLiteral("old123"));
        // Signed out, no code checked: refused too.
        LoginModel::signOut();
        QVERIFY(!testenv::wait(LoginModel::resetPassword(kCode, QStringLiteral("abc123"))));
        QCOMPARE(server().account(kCode)->password, QStringLiteral("test123"));
    }

    void tradeEntry() {
        // Register mode: a password that fails the rule is refused before any request.
        SelectTradeRoad road;
        server().clearRequests();
        auto outcome = testenv::wait(road.enter(QStringLiteral("13900000077"), QStringLiteral("abcdef"), QString(), 1));
        QCOMPARE(outcome, SelectTradeRoad::Outcome::BadPassword);
        QCOMPARE(m_dialogs->tips.last(), QStringLiteral("须包含字母和数字，至少6个字符"));
        QVERIFY(server().requests().isEmpty());
        // No trade: nothing.
        QCOMPARE(testenv::wait(road.enter(QString(), QString(), QString(), std::nullopt)),
                 SelectTradeRoad::Outcome::Ignored);

        // Try mode: the demo firm of the trade; a second tap while busy is ignored.
        standin::Account demo;
        demo.code = QStringLiteral("demo2");
        demo.demo = true;
        demo.tradeId = 2;
        demo.firm = {{"firm_id", 1600}, {"owner_id", 1601}, {"shop_id", 1}, {"trade_id", 2}};
        server().accounts().append(demo);
        auto first = road.enter(QString(), QString(), QString(), 2);
        QVERIFY(road.busy());
        QCOMPARE(testenv::wait(road.enter(QString(), QString(), QString(), 2)), SelectTradeRoad::Outcome::Ignored);
        QCOMPARE(testenv::wait(std::move(first)), SelectTradeRoad::Outcome::Entered);
        QVERIFY(!road.busy());
        const auto demos = server().requestsTo(QStringLiteral("sys/login/demo"));
        QCOMPARE(demos.size(), 1);
        QCOMPARE(demos.first().json().value("trade_id", Json()).dump(), std::string("2"));
        QCOMPARE(Firm::data.firmId, std::optional<qint64>(1600));
    }

    void registerModeNamesTheFirmAfterTheAccount() {
        const QString account = QStringLiteral("13900000078");
        QVERIFY(testenv::wait(LoginModel::sendVerifyCode(account, QStringLiteral("register"))));
        QCOMPARE(testenv::wait(LoginModel::verifySmsCode(account, *server().sentCode(account, QStringLiteral("register")),
                                                         QStringLiteral("register"))),
                 std::optional<qint64>(0));
        SelectTradeRoad road;
        LoginModel::justRegistered = false;
        QCOMPARE(testenv::wait(road.enter(account, QStringLiteral("abc123"), QString(), 1)),
                 SelectTradeRoad::Outcome::Entered);
        QVERIFY(LoginModel::justRegistered);
        const Json body = server().requestsTo(QStringLiteral("sys/register/firm")).first().json();
        QCOMPARE(QString::fromStdString(body.value("name", std::string())), account);
    }
};

QTEST_GUILESS_MAIN(TstSignPageChecks)

#include "tst_sign_page_checks.moc"

} // namespace tst_sign_page_checks
