// labels: gui integration
// The desktop sign-in form and its dialogs against the stand-in, as a user drives them:
// password sign-in, automatic sign-in, code sign-in of a second account, registration with
// its countdown, password reset, a late account search, the region question, closing.
#include "widget_test_main.h"
#include "ui/util/toast_widget.h"
#include "nav/form_routes.h"
#include "forms/login/login_form.h"
#include "forms/login/login_sms_form.h"
#include "forms/login/register_form.h"
#include "forms/login/reset_pass_form.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "network/dio_utils.h"
#include "network/http_transport.h"
#include "road_support.h"
#include "standin_fixture.h"
#include "standin_admin_routes.h"
#include "standin_mail_routes.h"
#include "standin_protocol.h"
#include "util/env.h"
#include "util/language.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "widgets/widget_fixture.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/count_down/countdown.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/list_sheet.h"
#include "widgets/server_area_select.h"

#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QtTest>
#include <algorithm>

namespace tst_login_form {

using Json = nlohmann::ordered_json;

namespace {
const QString kCode = QStringLiteral("13800000001");
const QString kPassword = QStringLiteral("test123");

class ManualTicker : public CountdownTicker {
public:
    using CountdownTicker::CountdownTicker;
    void start(std::chrono::milliseconds) override { m_active = true; }
    void stop() override { m_active = false; }
    bool active() const override { return m_active; }
    void fire() { Q_EMIT tick(); }

private:
    bool m_active = false;
};

void closeDialogs() {
    QList<QPointer<DialogRoute>> closing;
    for (DialogRoute *r : DialogRoute::stack()) {
        closing.append(r);
        r->pop();
    }
    if (!QTest::qWaitFor([&] { return std::all_of(closing.cbegin(), closing.cend(), [](const auto &r) { return !r; }); },
                    10000))
        qWarning("a dialog stayed open");
}

template <class T> T *dialogContent() {
    DialogRoute *top = DialogRoute::top();
    return top && !top->isClosed() ? top->findChild<T *>() : nullptr;
}
} // namespace

class TstLoginForm : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    QPointer<ManualTicker> m_ticker;
    bool m_exited = false;

    standin::Server &server() { return m_standin->server(); }

    LoginForm *freshForm() {
        closeDialogs();
        // A sign-in the form before started (by itself, from a remembered account) lands first:
        // its answer would otherwise replace the fresh form.
        QPointer<LoginForm> before = qobject_cast<LoginForm *>(Routes::navigator()->currentWidget());
        if (!QTest::qWaitFor([&] { return !before || !before->busy(); }, 10000))
            return nullptr;
        QPointer<LoginForm> form = new LoginForm;
        Routes::inst().removeUntil(form);
        if (!QTest::qWaitFor([&] { return form && Routes::navigator()->currentWidget() == form && form->ready(); },
                             10000))
            return nullptr;
        return form;
    }
    QString current() const {
        QWidget *w = Routes::navigator()->currentWidget();
        return w ? w->objectName() : QString();
    }
    void type(QLineEdit *field, const QString &text) {
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
    }
    void addAccount(const QString &code, const QString &password, qint64 firmId) {
        standin::Account a;
        a.code = code;
        a.password = password;
        a.firm = {{"firm_id", firmId}, {"owner_id", firmId + 1}, {"firm_name", "另一家"}, {"shop_id", 1}, {"trade_id", 1}};
        server().accounts().append(a);
    }
    // The passwords the service was sent for an account, in plain text.
    QStringList passwordsSentFor(const QString &code) {
        QStringList out;
        for (const standin::Request &r : server().requestsTo(QStringLiteral("sys/login/app"))) {
            const Json body = r.json();
            const auto c = standin::decryptCredential(QString::fromStdString(body.value("code", std::string())),
                                                      server().aesKeyBytes(), server().aesIvBytes());
            if (c == code && body.contains("password"))
                out << standin::decryptCredential(QString::fromStdString(body["password"].get<std::string>()),
                                                  server().aesKeyBytes(), server().aesIvBytes())
                           .value_or(QString());
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(1260, 760));
        m_standin = std::make_unique<testenv::StandinFixture>();
        standin::installMailRoutes(server());
        standin::installAdminRoutes(server());
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/firm_session.json")));
        QVERIFY2(server().fixtureErrors().isEmpty(), qPrintable(server().fixtureErrors().join('\n')));
        LoginForm::exitProcess = [this] { m_exited = true; };
        LoginForm::tickerFactory = [this](QObject *parent) -> CountdownTicker * {
            m_ticker = new ManualTicker(parent);
            return m_ticker;
        };
    }
    void init() {
        SpUtil::putString(QStringLiteral("serverAreaKey"), QStringLiteral("china"));
        ServerArea::init();
        DioUtils::reset();
        Firm::reset();
        LoginModel::codeLocked = false;
        ENV::isPublishing = false;
        server().store().collection(QStringLiteral("login_control")).rows.clear();
        server().clearFaults();
    }
    void cleanupTestCase() {
        closeDialogs();
        Firm::reset();
        m_standin.reset();
        m_frame.reset();
    }

    void passwordSignInOpensTheMainForm() {
        LoginForm *form = freshForm();
        QVERIFY(form);
        QCOMPARE(form->mainButtonText(), QStringLiteral("注册 / 登录"));
        type(form->accountField(), kCode);
        QTRY_COMPARE(form->mode(), 3);
        QCOMPARE(form->mainButtonText(), QStringLiteral("登录"));
        QCOMPARE(server().requestsTo(QStringLiteral("sys/login/search_code")).size(), 1); // once, after typing
        QVERIFY(form->passwordField()->isVisible());
        if (!form->remember())
            QTest::mouseClick(form->rememberToggle(), Qt::LeftButton);
        QVERIFY(SpUtil::getBool(QStringLiteral("rememberState")));
        type(form->passwordField(), kPassword);
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("MainForm"), 5000);
        QCOMPARE(Firm::data.firmId, std::optional<qint64>(1001));
        QVERIFY(!SpUtil::getString(QStringLiteral("accessToken")).value_or(QString()).isEmpty());
        QCOMPARE(LoginModel::rememberedPassword(kCode), std::optional<QString>(kPassword));
        SpUtil::flush();
        QVERIFY(!m_frame->prefs.fileText().contains(kPassword.toUtf8()));
    }

    void rememberedAccountSignsInByItself() {
        // Left by the test before: the account, its password and the flag.
        QVERIFY(LoginModel::rememberedPassword(kCode));
        server().clearRequests();
        LoginForm *form = freshForm();
        QVERIFY(form);
        QCOMPARE(form->accountField()->text(), kCode);
        QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("MainForm"), 5000);

        SpUtil::putBool(QStringLiteral("rememberState"), false);
        server().clearRequests();
        form = freshForm();
        QVERIFY(form->passwordField()->text().isEmpty());
        QTest::qWait(400); // a sign-in that must not start: a fixed wait is the check
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/app")).isEmpty());
        QCOMPARE(current(), QStringLiteral("LoginForm"));
    }

    // While the automatic sign-in waits for its answer, "登录" and Enter start no second one.
    void automaticSignInRunsOnce() {
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        LoginModel::setRememberedPassword(kCode, kPassword);
        SpUtil::putObjectList(QStringLiteral("accountList"), {Json{{"code", kCode.toStdString()}}});
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("sys/login/app")});
        server().clearRequests();
        LoginForm *form = freshForm();
        QVERIFY(form);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/login/app")).size(), 1);
        QVERIFY(form->busy());
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        form->passwordField()->setFocus();
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        QTest::qWait(50); // a second sign-in that must not start: a fixed wait is the check
        QCOMPARE(server().requestsTo(QStringLiteral("sys/login/app")).size(), 1);
        server().clearFaults();
        server().releaseStalled();
        QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("MainForm"), 5000);
        QTest::qWait(50); // nothing more may be sent: a fixed wait is the check
        QCOMPARE(server().requestsTo(QStringLiteral("sys/login/app")).size(), 1);
    }

    void secondAccountByCodeNeverGetsTheFirstOnesPassword() {
        const QString second = QStringLiteral("13800000022");
        addAccount(second, QString(), 1800); // exists, no password yet
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        LoginModel::setRememberedPassword(kCode, kPassword);
        SpUtil::putObjectList(QStringLiteral("accountList"),
                              {Json{{"code", second.toStdString()}}, Json{{"code", kCode.toStdString()}}});
        server().clearRequests();
        LoginForm *form = freshForm();
        QCOMPARE(form->accountField()->text(), second);
        QTRY_COMPARE(form->mode(), 2);
        QVERIFY(form->passwordField()->text().isEmpty());
        // The first account from the list comes with its own password only.
        auto *listButton = form->findChild<ExIconButton *>(QStringLiteral("accountListButton"));
        QVERIFY(listButton && listButton->isVisible());
        QTest::mouseClick(listButton, Qt::LeftButton);
        ListSheetEntry *entry = nullptr;
        QTRY_VERIFY((entry = [this] {
            for (auto *e : m_frame->app->window()->findChildren<ListSheetEntry *>())
                if (e->index() == 1 && e->isVisible())
                    return e;
            return static_cast<ListSheetEntry *>(nullptr);
        }()));
        QTest::mouseClick(entry, Qt::LeftButton);
        QTRY_COMPARE(form->mode(), 3);
        QCOMPARE(form->passwordField()->text(), kPassword);
        // Back to the second account: the first one's password leaves the field.
        type(form->accountField(), second);
        QVERIFY(form->passwordField()->text().isEmpty());
        QTRY_COMPARE(form->mode(), 2);
        QCOMPARE(form->mainButtonText(), QStringLiteral("获取验证码登录"));
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_VERIFY(dialogContent<LoginSmsForm>());
        LoginSmsForm *sms = dialogContent<LoginSmsForm>();
        QTest::mouseClick(sms->enterButton(), Qt::LeftButton); // before the code
        QTRY_VERIFY(dialogContent<QLabel>() && DialogRoute::stack().size() == 2);
        QPointer<DialogRoute> message = DialogRoute::top();
        message->pop();
        QTRY_VERIFY(!message);
        type(sms->smsCtrl(), server().sentCode(second, QStringLiteral("login")).value_or(QString()));
        QTRY_VERIFY(sms->verified());
        type(sms->passwordField(), QStringLiteral("second1"));
        type(sms->repeatField(), QStringLiteral("second1"));
        QTest::mouseClick(sms->enterButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("MainForm"), 5000);
        QCOMPARE(passwordsSentFor(second), QStringList{QStringLiteral("second1")});
        QCOMPARE(LoginModel::accountCodes().value(0), second);
        QCOMPARE(LoginModel::rememberedPassword(kCode), std::optional<QString>(kPassword));
    }

    // Without a system keychain the remembered passwords last for this run only: the remember
    // toggle says so.
    void missingKeychainIsTold() {
        if (SpUtil::secretStoreKind() != QLatin1String("memory"))
            QSKIP("a system keychain answered on this machine");
        LoginForm *form = freshForm();
        QVERIFY(form);
        QTRY_VERIFY(form->rememberToggle()->toolTip().contains(QStringLiteral("本机没有可用的密码保管服务，记住的密码只在本次运行中有效")));
    }

    // An edit of a verified code undoes the verification: the password part goes, and
    // "进入系统" asks for the code again and resets nothing.
    void editedCodeIsNoLongerVerified() {
        const QString third = QStringLiteral("13800000066");
        addAccount(third, QString(), 1900);
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        server().clearRequests();
        LoginForm *form = freshForm();
        QVERIFY(form);
        type(form->accountField(), third);
        QTRY_COMPARE(form->mode(), 2);
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_VERIFY(dialogContent<LoginSmsForm>());
        LoginSmsForm *sms = dialogContent<LoginSmsForm>();
        type(sms->smsCtrl(), server().sentCode(third, QStringLiteral("login")).value_or(QString()));
        QTRY_VERIFY(sms->verified());
        QTRY_VERIFY(sms->passwordField()->isVisible());
        sms->smsCtrl()->setFocus();
        QTest::keyClick(sms->smsCtrl(), Qt::Key_Backspace);
        QTest::keyClick(sms->smsCtrl(), Qt::Key_Backspace);
        QVERIFY(!sms->verified());
        QVERIFY(!sms->passwordField()->isVisible());
        QTest::mouseClick(sms->enterButton(), Qt::LeftButton);
        QTRY_VERIFY(dialogContent<QLabel>() && DialogRoute::stack().size() == 2);
        QTest::qWait(50); // a reset that must not be sent: a fixed wait is the check
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/reset_password")).isEmpty());
        closeDialogs();
    }

    // A wrong code's notice has one button; closed without it (Esc), it is still read: the code
    // field is cleared and the code dialog stays for a new try, as after the button.
    void wrongCodeNoticeClosedAnyWayClearsTheField() {
        const QString account = QStringLiteral("13800000077");
        addAccount(account, QString(), 1910);
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        LoginForm *form = freshForm();
        QVERIFY(form);
        type(form->accountField(), account);
        QTRY_COMPARE(form->mode(), 2);
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_VERIFY(dialogContent<LoginSmsForm>());
        QPointer<LoginSmsForm> sms = dialogContent<LoginSmsForm>();
        QTRY_VERIFY(server().sentCode(account, QStringLiteral("login")));
        const QString sent = *server().sentCode(account, QStringLiteral("login"));
        const QString wrong = sent == QLatin1String("0000") ? QStringLiteral("1111") : QStringLiteral("0000");
        type(sms->smsCtrl(), wrong);
        QTRY_VERIFY(DialogRoute::stack().size() == 2 && dialogContent<QLabel>());
        DialogRoute *notice = DialogRoute::top();
        QTest::keyClick(notice, Qt::Key_Escape);
        QTRY_COMPARE(DialogRoute::stack().size(), 1);
        QVERIFY(sms);
        QTRY_VERIFY(sms->smsCtrl()->text().isEmpty());
        QVERIFY(!sms->verified());
        QCOMPARE(dialogContent<LoginSmsForm>(), sms.data());
        closeDialogs();
    }

    // The form opens with the focus in a field, and Tab reaches every control: the fields, the
    // remember toggle, "忘记密码", the main button and the title buttons.
    void keyboardReachesEveryControl() {
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        LoginForm *form = freshForm();
        QVERIFY(form);
        QTRY_VERIFY(QApplication::focusWidget() == form->accountField() ||
                    QApplication::focusWidget() == form->passwordField());
        type(form->accountField(), kCode);
        QTRY_COMPARE(form->mode(), 3);
        form->accountField()->setFocus();
        QSet<QString> reached;
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        for (const char *name : {"account", "password", "rememberToggle", "forgotPassword", "mainButton", "serviceButton",
                                 "areaButton", "languageButton"})
            QVERIFY2(reached.contains(QLatin1String(name)), name);
    }

    // A language chosen on the sign-in form shows on the card at once, and so does the one
    // chosen back.
    void languageSwitchRepaintsTheCard() {
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        LoginForm *form = freshForm();
        QVERIFY(form);
        type(form->accountField(), kCode);
        QTRY_COMPARE(form->mode(), 3);
        QTRY_COMPARE(form->mainButtonText(), QStringLiteral("登录"));
        const auto item = [](const QString &code) {
            for (const LanguageItem &l : Language::builtInList())
                if (l.code == code)
                    return l;
            return LanguageItem();
        };
        testenv::wait(Language::changeLan(item(QStringLiteral("en"))));
        QTRY_COMPARE(form->mainButtonText(), QStringLiteral("Sign in"));
        testenv::wait(Language::changeLan(item(QStringLiteral("zh_CN"))));
        QTRY_COMPARE(form->mainButtonText(), QStringLiteral("登录"));
    }

    void registrationCountsDownAndOpensTheMainForm() {
        // An earlier test may leave a remembered sign-in that would sign the fresh form in at once.
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        const QString code = QStringLiteral("13800000033");
        LoginForm *form = freshForm();
        type(form->accountField(), code);
        QTRY_COMPARE(form->mode(), 1);
        QCOMPARE(form->mainButtonText(), QStringLiteral("注册新用户"));
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_VERIFY(dialogContent<RegisterForm>());
        QVERIFY(m_ticker);
        QCOMPARE(form->countdown(), 0); // nothing in the first second
        m_ticker->fire();
        QCOMPARE(form->countdown(), 59);
        QCOMPARE(form->mainButtonText(), QStringLiteral("等待59秒后再试"));
        const int sentBefore = int(server().requestsTo(QStringLiteral("sys/login/sms_code")).size());
        form->pressMainButton(); // ignored while counting down
        QCOMPARE(int(server().requestsTo(QStringLiteral("sys/login/sms_code")).size()), sentBefore);

        RegisterForm *reg = dialogContent<RegisterForm>();
        // The code field is where the typing goes, and it shows.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(reg->smsCtrl()));
        QTRY_VERIFY(!reg->tradeBoxes().isEmpty());
        QCOMPARE(reg->tradeIndex(), 0);
        type(reg->smsCtrl(), server().sentCode(code, QStringLiteral("register")).value_or(QString()));
        QTRY_VERIFY(reg->verified());
        reg->chooseTrade(1);
        QVERIFY(reg->tradeBoxes()[1]->value() && !reg->tradeBoxes()[0]->value());
        type(reg->passwordField(), QStringLiteral("abcdef"));
        QTest::mouseClick(reg->enterButton(), Qt::LeftButton);
        QVERIFY(reg->passwordField()->hasFocus()); // the rule refused it
        QVERIFY(server().requestsTo(QStringLiteral("sys/register/firm")).isEmpty());
        type(reg->passwordField(), QStringLiteral("abc123"));
        QTest::mouseClick(reg->enterButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("MainForm"), 5000);
        QVERIFY(LoginModel::justRegistered);
        const Json body = server().requestsTo(QStringLiteral("sys/register/firm")).value(0).json();
        QCOMPARE(body["name"], Json(code.toStdString())); // an empty name registers under the account
        QCOMPARE(body["trade_id"], Json(2));
        QCOMPARE(server().account(code)->password, QStringLiteral("abc123"));
    }

    void passwordResetFillsTheNewPassword() {
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        LoginModel::setRememberedPassword(kCode, kPassword);
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        LoginForm *form = freshForm();
        type(form->accountField(), kCode);
        QTRY_COMPARE(form->mode(), 3);
        auto *forgot = form->findChild<ExIconButton *>(QStringLiteral("forgotPassword"));
        QTest::mouseClick(forgot, Qt::LeftButton);
        QTRY_VERIFY(dialogContent<ResetPassForm>());
        ResetPassForm *reset = dialogContent<ResetPassForm>();
        reset->confirm();
        QTRY_COMPARE(ToastWidget::current() ? ToastWidget::current()->text() : QString(), QStringLiteral("新密码不能为空"));
        type(reset->smsCtrl(), server().sentCode(kCode, QStringLiteral("reset_password")).value_or(QString()));
        QTRY_VERIFY(reset->verified());
        type(reset->passwordField(), QStringLiteral("fresh42"));
        type(reset->repeatField(), QStringLiteral("fresh42"));
        QTest::mouseClick(reset->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(form->passwordField()->text(), QStringLiteral("fresh42"));
        QCOMPARE(server().account(kCode)->password, QStringLiteral("fresh42"));
        QCOMPARE(LoginModel::rememberedPassword(kCode), std::optional<QString>(QStringLiteral("fresh42")));
        server().account(kCode); // keep the fixture password for later tests
        for (auto &a : server().accounts())
            if (a.code == kCode)
                a.password = kPassword;
        LoginModel::setRememberedPassword(kCode, kPassword);
    }

    void passwordResetNeedsTheVerifiedCode() {
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        LoginForm *form = freshForm();
        server().clearRequests();
        type(form->accountField(), kCode);
        QTRY_COMPARE(form->mode(), 3);
        QTest::mouseClick(form->findChild<ExIconButton *>(QStringLiteral("forgotPassword")), Qt::LeftButton);
        QTRY_VERIFY(dialogContent<ResetPassForm>());
        ResetPassForm *reset = dialogContent<ResetPassForm>();
        const QString code = server().sentCode(kCode, QStringLiteral("reset_password")).value_or(QString());
        type(reset->smsCtrl(), code);
        QTRY_VERIFY(reset->verified());
        type(reset->passwordField(), QStringLiteral("fresh42"));
        type(reset->repeatField(), QStringLiteral("fresh42"));
        // The verified code is changed: the new password is asked again and nothing is sent.
        reset->smsCtrl()->setFocus();
        QTest::keyClick(reset->smsCtrl(), Qt::Key_Backspace);
        QVERIFY(!reset->verified());
        QVERIFY(!reset->passwordField()->isVisibleTo(reset));
        QTest::mouseClick(reset->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(ToastWidget::current() ? ToastWidget::current()->text() : QString(), QStringLiteral("新密码不能为空"));
        QTest::qWait(50); // a reset that must not be sent: a fixed wait is the check
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/reset_password")).isEmpty());
        QCOMPARE(server().account(kCode)->password, kPassword);
        closeDialogs();
    }

    // A wrong code is checked late and answers after the right one typed next: the form stays
    // verified for the code it shows.
    void olderCodeCheckAnsweredLastIsNotShown() {
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        const QString code = QStringLiteral("13800000034");
        LoginForm *form = freshForm();
        type(form->accountField(), code);
        QTRY_COMPARE(form->mode(), 1);
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_VERIFY(dialogContent<RegisterForm>());
        RegisterForm *reg = dialogContent<RegisterForm>();
        const QString right = server().sentCode(code, QStringLiteral("register")).value_or(QString());
        QCOMPARE(right.size(), 4);
        const QString wrong = right == QLatin1String("0000") ? QStringLiteral("1111") : QStringLiteral("0000");
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("sys/login/verify_sms_code"),
                           .delayMs = 700});
        server().clearRequests();
        type(reg->smsCtrl(), wrong);
        QTRY_COMPARE(int(server().requestsTo(QStringLiteral("sys/login/verify_sms_code")).size()), 1);
        type(reg->smsCtrl(), right);
        QTRY_VERIFY(reg->verified());
        // The older check is answered after the newer one; both answers are in when nothing is held.
        QTRY_VERIFY_WITH_TIMEOUT(server().heldAnswers() == 0 && HttpTransport::inFlight() == 0, 10000);
        QVERIFY(roads::settle(server()));
        QCOMPARE(int(server().requestsTo(QStringLiteral("sys/login/verify_sms_code")).size()), 2);
        QVERIFY(reg->verified());
        QCOMPARE(reg->smsCtrl()->text(), right);
        QCOMPARE(dialogContent<RegisterForm>(), reg); // no message over it
        closeDialogs();
    }

    void lateSearchAnswerDoesNotOverrideTheCurrentText() {
        // An earlier test may leave a remembered sign-in that would sign the fresh form in at once.
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        LoginForm *form = freshForm();
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("sys/login/search_code"),
                           .delayMs = 900});
        const qsizetype searched = server().requestsTo(QStringLiteral("sys/login/search_code")).size();
        type(form->accountField(), kCode); // exists with a password, answered late
        QTRY_VERIFY(server().requestsTo(QStringLiteral("sys/login/search_code")).size() > searched);
        type(form->accountField(), QStringLiteral("13800000099")); // unknown, answered at once
        QTRY_COMPARE(form->mode(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(server().heldAnswers() == 0 && HttpTransport::inFlight() == 0, 10000);
        QCOMPARE(form->mode(), 1);
        QCOMPARE(form->mainButtonText(), QStringLiteral("注册新用户"));
        // Text that is no account keeps the mode but shows the neutral caption.
        type(form->accountField(), QStringLiteral("abc"));
        QTRY_COMPARE(form->mainButtonText(), QStringLiteral("注册 / 登录"));
        QCOMPARE(form->mode(), 1);
    }

    // Keys typed without a pause look up the last text only; a field emptied by keys shows the
    // neutral caption at once and looks up nothing.
    void onlyTheNewestTypedTextIsLookedUp() {
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        LoginForm *form = freshForm();
        QVERIFY(form);
        QVERIFY(roads::settle(server()));
        server().clearRequests();
        QLineEdit *field = form->accountField();
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, kCode); // a known account with a password
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, QStringLiteral("99")); // unknown
        QTRY_COMPARE(form->mainButtonText(), QStringLiteral("注册新用户"));
        QVERIFY(roads::settle(server()));
        QList<standin::Request> asked = server().requestsTo(QStringLiteral("sys/login/search_code"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().queryValue(QStringLiteral("code")), std::optional<QString>(QStringLiteral("13800000099")));
        QCOMPARE(form->mode(), 1);

        // Emptied by keys: the neutral caption at once; the text typed next is the one looked up.
        server().clearRequests();
        for (int i = 0; i < 11; ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
        QVERIFY(field->text().isEmpty());
        QCOMPARE(form->mainButtonText(), QStringLiteral("注册 / 登录"));
        QTest::keyClicks(field, kCode);
        QTRY_COMPARE(form->mode(), 3);
        QVERIFY(roads::settle(server()));
        asked = server().requestsTo(QStringLiteral("sys/login/search_code"));
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().queryValue(QStringLiteral("code")), std::optional<QString>(kCode));
    }

    void firstStartAsksForTheRegion() {
        SpUtil::remove(QStringLiteral("serverAreaKey"));
        ServerArea::init();
        QVERIFY(!ServerArea::savedKey());
        LoginForm *form = freshForm();
        QVERIFY(form);
        QTRY_VERIFY(dialogContent<SelectServerAreaWidget>());
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("loginCard"))->isVisibleTo(form));
        QTest::mouseClick(dialogContent<SelectServerAreaWidget>()->areaButton(1), Qt::LeftButton);
        QTRY_COMPARE(ServerArea::currArea().key, QStringLiteral("sgp"));
        QCOMPARE(SpUtil::getString(QStringLiteral("serverAreaKey")), std::optional<QString>(QStringLiteral("sgp")));
        QTRY_VERIFY(form->findChild<QWidget *>(QStringLiteral("loginCard"))->isVisibleTo(form));
    }

    // The review flag: asked when the form opens, before the first account look-up; while the
    // service reports "publishing" at state 1 only password sign-in is offered.
    void reviewFlagOffersPasswordOnly_data() {
        QTest::addColumn<int>("state"); // -1: the control request fails
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("button");
        QTest::newRow("publishing, a new number") << 1 << QStringLiteral("13900000123") << QStringLiteral("登录");
        QTest::newRow("publishing, neither number nor address") << 1 << QStringLiteral("boss") << QStringLiteral("登录");
        QTest::newRow("not publishing") << 0 << QStringLiteral("13900000123") << QStringLiteral("注册新用户");
        QTest::newRow("control request fails") << -1 << QStringLiteral("13900000123") << QStringLiteral("注册新用户");
    }
    void reviewFlagOffersPasswordOnly() {
        QFETCH(int, state);
        QFETCH(QString, account);
        QFETCH(QString, button);
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        if (state >= 0)
            server().store().collection(QStringLiteral("login_control")).rows = {Json{{"type", "publishing"}, {"state", state}}};
        else
            server().addFault({.kind = standin::Fault::Kind::BadGateway, .path = QStringLiteral("sys/login/control")});
        // What the last form still had under way arrives first: the order below is this form's.
        QVERIFY(roads::settle(server()));
        server().clearRequests();
        LoginForm *form = freshForm();
        QVERIFY(form);
        const QList<standin::Request> control = server().requestsTo(QStringLiteral("sys/login/control"));
        QCOMPARE(control.size(), 1);
        for (const standin::Request &r : server().requestsTo(QStringLiteral("sys/login/search_code")))
            QVERIFY(r.receivedMs >= control.first().receivedMs);
        type(form->accountField(), account);
        QTRY_COMPARE(form->mainButtonText(), button);
        if (state != 1)
            return;
        QVERIFY(form->passwordField()->isVisible());
        type(form->passwordField(), QStringLiteral("secret1"));
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!server().requestsTo(QStringLiteral("sys/login/app")).isEmpty(), 5000);
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/sms_code")).isEmpty());
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/email_code")).isEmpty());
        QPointer<LoginForm> signing = form;
        QTRY_VERIFY_WITH_TIMEOUT(!signing || !signing->busy(), 10000);
        closeDialogs();
    }

    void closingTheWindowEndsTheProcess() {
        LoginForm *form = freshForm();
        m_exited = false;
        form->onWindowClose();
        QVERIFY(m_exited);
    }

    // Enter, Enter again and a click on the button while the service has not answered: one
    // sign-in is sent, the button shows it is busy, and the main form opens once.
    void secondStartWhileSigningInSendsNothing() {
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        LoginForm *form = freshForm();
        QVERIFY(form);
        type(form->accountField(), kCode);
        QTRY_COMPARE(form->mode(), 3);
        type(form->passwordField(), kPassword);
        server().clearRequests();
        server().addFault({.kind = standin::Fault::Kind::Stall, .path = QStringLiteral("sys/login/app"), .delayMs = 400});
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        QTRY_COMPARE(server().requestsTo(QStringLiteral("sys/login/app")).size(), 1);
        QVERIFY(form->busy());
        QVERIFY(!form->mainButton()->isEnabled());
        QTest::keyClick(form->passwordField(), Qt::Key_Return);
        QTest::mouseClick(form->mainButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("MainForm"), 5000);
        QTest::qWait(100); // a second sign-in that must not come: a fixed wait is the check
        QCOMPARE(server().requestsTo(QStringLiteral("sys/login/app")).size(), 1);
        QCOMPARE(Routes::navigator()->count(), 1);
    }
};

ERP_WIDGET_TEST_MAIN(TstLoginForm)

#include "tst_login_form.moc"

} // namespace tst_login_form
