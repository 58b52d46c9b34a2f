// labels: gui integration
// The compact sign-in pages on screen, against the stand-in, with the compact navigator: the
// sign-in page's start (consent, refusal, automatic sign-in), the registration page, the
// code boxes, the password pages and the trade page.
#include "widget_test_main.h"
#include "ui/util/toast_widget.h"
#include "nav/form_routes.h"
#include "forms/home/main_form.h"
#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "network/dio_utils.h"
#include "network/session_hooks.h"
#include "pages/home/home_navigator.h"
#include "pages/login/input_password_page.h"
#include "pages/login/login_page.h"
#include "pages/login/register_page.h"
#include "pages/login/reset_password_page.h"
#include "pages/login/select_trade_page.h"
#include "pages/login/sms_code_page.h"
#include "standin_fixture.h"
#include "util/env.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/count_down/countdown.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/list_sheet.h"
#include "widgets/widget_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QtTest>
#include <algorithm>

namespace tst_compact_sign_in {

using Json = nlohmann::ordered_json;

namespace {
const QString kCode = QStringLiteral("13800000001");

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
QString toastText() { return ToastWidget::current() ? ToastWidget::current()->text() : QString(); }
} // namespace

class TstCompactSignIn : public QObject {
    Q_OBJECT
    std::unique_ptr<widgettest::Frame> m_frame;
    std::unique_ptr<testenv::StandinFixture> m_standin;
    QPointer<ManualTicker> m_ticker;
    QList<int> m_quits;

    standin::Server &server() { return m_standin->server(); }
    QString current() const {
        QWidget *w = Routes::navigator()->currentWidget();
        return w ? w->objectName() : QString();
    }
    template <class P> P *open(P *page) {
        Routes::inst().to(page);
        if (!QTest::qWaitFor([page] { return Routes::navigator()->currentWidget() == page; }, 10000))
            qWarning("the page did not show");
        return page;
    }
    void type(QLineEdit *field, const QString &text) {
        field->setFocus();
        field->clear();
        QTest::keyClicks(field, text);
    }
    void resetStack() {
        closeDialogs();
        QPointer<QWidget> blank = new QWidget;
        Routes::inst().removeUntil(blank);
        if (!QTest::qWaitFor([&] { return blank && Routes::navigator()->currentWidget() == blank; }, 10000))
            qWarning("the blank page did not show");
    }

private Q_SLOTS:
    void initTestCase() {
        m_frame = std::make_unique<widgettest::Frame>(QSize(420, 800));
        ToastWidget::setHost(m_frame->app.get());
        ENV::isDesktop = false;
        m_standin = std::make_unique<testenv::StandinFixture>();
        QVERIFY(server().loadFixtureFile(QStringLiteral(TEST_DATA_DIR "/model/fixtures/firm_session.json")));
        MainForm::quit = [this](int code) { m_quits << code; };
        RegisterPage::tickerFactory = [this](QObject *parent) -> CountdownTicker * {
            m_ticker = new ManualTicker(parent);
            return m_ticker;
        };
        HomeNavigator::later = [](std::chrono::milliseconds, std::function<void()>) {};
    }
    void init() {
        SpUtil::putString(QStringLiteral("serverAreaKey"), QStringLiteral("china"));
        ServerArea::init();
        DioUtils::reset();
        Firm::reset();
        LoginModel::codeLocked = false;
        m_quits.clear();
        server().clearFaults();
        server().clearRequests();
    }
    void cleanup() { resetStack(); }
    void cleanupTestCase() {
        closeDialogs();
        Firm::reset();
        m_standin.reset();
        m_frame.reset();
    }

    void firstRunAsksForConsent() {
        SpUtil::putBool(QStringLiteral("keyGuide"), true);
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        SpUtil::putObjectList(QStringLiteral("accountList"), {Json{{"code", kCode.toStdString()}}});
        LoginModel::setRememberedPassword(kCode, QStringLiteral("test123"));
        auto *page = new LoginPage;
        Routes::inst().removeUntil(page);
        QTRY_VERIFY(dialogContent<QLabel>() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("guideDialog")));
        QCOMPARE(page->startState(), 0);
        auto *refuse = DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("guideRefuse"));
        // "不同意", then cancel: the consent stays.
        QTest::mouseClick(refuse, Qt::LeftButton);
        QTRY_VERIFY(dialogContent<ConfirmDialog>());
        QTest::mouseClick(dialogContent<ConfirmDialog>()->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("guideDialog")));
        QVERIFY(m_quits.isEmpty());
        // ... confirmed: the process ends with 0.
        QTest::mouseClick(refuse, Qt::LeftButton);
        QTRY_VERIFY(dialogContent<ConfirmDialog>());
        QTest::mouseClick(dialogContent<ConfirmDialog>()->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(m_quits, QList<int>{0});
        // "同意并继续": the page gets ready, remembered code filled in, no automatic sign-in.
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<QWidget *>(QStringLiteral("guideDialog")));
        QTest::mouseClick(DialogRoute::top()->findChild<ExIconButton *>(QStringLiteral("guideAgree")), Qt::LeftButton);
        QTRY_COMPARE(page->startState(), 1);
        QVERIFY(!SpUtil::getBool(QStringLiteral("keyGuide"), true));
        QCOMPARE(page->accountField()->text(), kCode);
        QTRY_COMPARE(page->mainButtonText(), QStringLiteral("登录"));
        QVERIFY(!page->listButton()->isVisible()); // one remembered account
        QTest::qWait(300); // a sign-in that must not start: a fixed wait is the check
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/app")).isEmpty());
        QCOMPARE(current(), QStringLiteral("LoginPage"));
    }

    void rememberedAccountOpensTheNavigator() {
        SpUtil::putBool(QStringLiteral("keyGuide"), false);
        SpUtil::putBool(QStringLiteral("rememberState"), true);
        SpUtil::putObjectList(QStringLiteral("accountList"), {Json{{"code", kCode.toStdString()}}});
        LoginModel::setRememberedPassword(kCode, QStringLiteral("test123"));
        Routes::inst().removeUntil(new LoginPage);
        QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("HomeNavigator"), 8000);
        closeDialogs();
    }

    void returnToSignInFollowsTheLayout_data() {
        QTest::addColumn<bool>("desktop");
        QTest::addColumn<QString>("screen");
        QTest::newRow("compact") << false << "LoginPage";
        QTest::newRow("desktop") << true << "LoginForm";
    }
    void returnToSignInFollowsTheLayout() {
        QFETCH(bool, desktop);
        QFETCH(QString, screen);
        SpUtil::putBool(QStringLiteral("keyGuide"), false);
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        ENV::isDesktop = desktop;
        const auto compactAgain = qScopeGuard([] { ENV::isDesktop = false; });
        sessionHooks().backToLogin();
        QTRY_COMPARE(current(), screen);
        QCOMPARE(Routes::navigator()->count(), 1);
        closeDialogs();
    }

    void emptyPasswordFocusesThePasswordField() {
        SpUtil::putBool(QStringLiteral("keyGuide"), false);
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        auto *page = new LoginPage;
        Routes::inst().removeUntil(page);
        QTRY_COMPARE(page->startState(), 1);
        type(page->accountField(), kCode);
        QTRY_COMPARE(page->mainButtonText(), QStringLiteral("登录"));
        page->passwordField()->clear();
        QTest::mouseClick(page->mainButton(), Qt::LeftButton);
        QTRY_VERIFY(page->passwordRow()->isVisible());
        QVERIFY(!page->passwordField()->hasFocus());
        QTRY_VERIFY_WITH_TIMEOUT(page->passwordField()->hasFocus(), 2000);
        type(page->passwordField(), QStringLiteral("test123"));
        QTest::keyClick(page->passwordField(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("HomeNavigator"), 8000);
        closeDialogs();
    }

    void accountSheetPicksARememberedAccount() {
        const QString other = QStringLiteral("13900000055"); // not known to the service
        SpUtil::putBool(QStringLiteral("keyGuide"), false);
        SpUtil::putBool(QStringLiteral("rememberState"), false);
        SpUtil::putObjectList(QStringLiteral("accountList"),
                              {Json{{"code", kCode.toStdString()}}, Json{{"code", other.toStdString()}}});
        LoginModel::setRememberedPassword(kCode, QStringLiteral("test123"));
        LoginModel::setRememberedPassword(other, QStringLiteral("other12"));
        auto *page = new LoginPage;
        Routes::inst().removeUntil(page);
        QTRY_COMPARE(page->startState(), 1);
        QCOMPARE(page->accountField()->text(), kCode);
        QTRY_COMPARE(page->mainButtonText(), QStringLiteral("登录"));
        QVERIFY(page->listButton()->isVisible()); // two remembered accounts
        QCOMPARE(page->accountField()->placeholderText(), QStringLiteral("请输入登录账号"));

        // Closing the sheet without a choice changes nothing.
        QTest::mouseClick(page->listButton(), Qt::LeftButton);
        QTRY_VERIFY(dialogContent<ShowListWidget>());
        QCOMPARE(dialogContent<ShowListWidget>()->entries().size(), 2);
        closeDialogs();
        QCOMPARE(page->accountField()->text(), kCode);
        QCOMPARE(page->road()->currentPassword(), std::optional<QString>(QStringLiteral("test123")));

        // A row puts its code in, with its remembered password, and asks the service again.
        QTest::mouseClick(page->listButton(), Qt::LeftButton);
        QTRY_VERIFY(dialogContent<ShowListWidget>());
        QTest::mouseClick(dialogContent<ShowListWidget>()->entries().at(1), Qt::LeftButton);
        QTRY_COMPARE(page->accountField()->text(), other);
        QCOMPARE(page->road()->currentPassword(), std::optional<QString>(QStringLiteral("other12")));
        QTRY_COMPARE(page->mainButtonText(), QStringLiteral("注册新用户"));
        QVERIFY(!page->passwordRow()->isVisible());
    }

    void registerPageRefusesAKnownAccountAndCountsDown() {
        auto *page = open(new RegisterPage);
        type(page->accountField(), kCode);
        QVERIFY(page->codeButton()->isVisible());
        QTest::mouseClick(page->codeButton(), Qt::LeftButton);
        QTRY_VERIFY(dialogContent<QLabel>());
        QTRY_VERIFY(DialogRoute::top()->findChild<QLabel *>() &&
                    [] {
                        for (QLabel *l : DialogRoute::top()->findChildren<QLabel *>())
                            if (l->text().contains(QStringLiteral("账号【13800000001】已经注册！")))
                                return true;
                        return false;
                    }());
        QVERIFY(server().requestsTo(QStringLiteral("sys/login/sms_code")).isEmpty());
        closeDialogs();

        const QString fresh = QStringLiteral("13900000066");
        type(page->accountField(), fresh);
        QVERIFY(!page->passwordField()->isEnabled());
        QTest::mouseClick(page->codeButton(), Qt::LeftButton);
        QTRY_VERIFY(m_ticker);
        QCOMPARE(page->codeButtonText(), QStringLiteral("等待60秒"));
        m_ticker->fire();
        QCOMPARE(page->remaining(), 59);
        QCOMPARE(page->codeButtonText(), QStringLiteral("等待59秒"));
        for (int i = 0; i < 59; ++i)
            m_ticker->fire();
        QCOMPARE(page->remaining(), 0);
        QVERIFY(!m_ticker->active());
        QCOMPARE(page->codeButtonText(), QStringLiteral("获验证码"));
        closeDialogs();
        // A wrong code: the dialog, the field emptied, the passwords still closed.
        const QString right = server().sentCode(fresh, QStringLiteral("register")).value_or(QString());
        type(page->codeField(), right == QLatin1String("0000") ? QStringLiteral("1111") : QStringLiteral("0000"));
        QTRY_VERIFY(dialogContent<CertainDialog>());
        QTest::mouseClick(dialogContent<CertainDialog>()->button(), Qt::LeftButton);
        QTRY_VERIFY(page->codeField()->text().isEmpty());
        QVERIFY(!page->passwordField()->isEnabled());
        type(page->codeField(), right);
        QTRY_VERIFY(page->codeVerified());
        QVERIFY(page->passwordField()->isEnabled());
        type(page->passwordField(), QStringLiteral("abc123"));
        type(page->repeatField(), QStringLiteral("abc124"));
        page->next();
        QCOMPARE(toastText(), QStringLiteral("两次密码输入不一致！，请重新输入"));
        type(page->repeatField(), QStringLiteral("abc123"));
        page->next();
        QTRY_COMPARE(current(), QStringLiteral("SelectTradePage"));
    }

    void codeBoxesCheckWhenFull() {
        QVERIFY(testenv::wait(LoginModel::sendVerifyCode(kCode, QStringLiteral("login"))));
        auto *page = new SmsCodePage(kCode, QStringLiteral("login"), true);
        std::optional<QVariant> result;
        [](SmsCodePage *p, std::optional<QVariant> *out) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to(p);
        }(page, &result);
        QTRY_VERIFY(Routes::navigator()->currentWidget() == page);
        const auto boxes = page->boxes();
        QTRY_VERIFY(boxes[0]->hasFocus());
        QTest::keyClicks(boxes[0], QStringLiteral("1"));
        QVERIFY(boxes[1]->hasFocus());
        QTest::keyClicks(boxes[1], QStringLiteral("2"));
        QTest::keyClicks(boxes[2], QStringLiteral("3"));
        QVERIFY(boxes[3]->hasFocus());
        boxes[2]->clear(); // an emptied box moves back
        QVERIFY(boxes[1]->hasFocus());
        boxes[2]->setText(QStringLiteral("3"));
        // The wrong code: tips, the page stays.
        QTest::keyClicks(boxes[3], QStringLiteral("9"));
        QTRY_VERIFY(dialogContent<QLabel>());
        closeDialogs();
        QVERIFY(!result);
        QCOMPARE(current(), QStringLiteral("SmsCodePage"));
        boxes[3]->clear();
        QTest::keyClicks(boxes[3], QStringLiteral("4")); // "1234" is the account's code
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->toString(), QStringLiteral("1234"));
    }

    void expiredCodeClosesWithoutResult() {
        auto *page = new SmsCodePage(QStringLiteral("a@b.example.com"), QStringLiteral("login"), false);
        std::optional<QVariant> result;
        [](SmsCodePage *p, std::optional<QVariant> *out) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to(p);
        }(page, &result);
        QTRY_VERIFY(Routes::navigator()->currentWidget() == page);
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("pageTitle"))->text(), QStringLiteral("邮箱验证"));
        for (int i = 0; i < 4; ++i)
            page->boxes()[i]->setText(QString::number(i));
        QTRY_VERIFY(dialogContent<CertainDialog>());
        QTest::mouseClick(dialogContent<CertainDialog>()->button(), Qt::LeftButton);
        QTRY_VERIFY(result.has_value());
        QVERIFY(!result->isValid());
    }

    void inputPasswordPageChecks() {
        auto *page = new InputPasswordPage(kCode, QStringLiteral("提示"));
        std::optional<QVariant> result;
        [](InputPasswordPage *p, std::optional<QVariant> *out) -> QCoro::Task<void> {
            *out = co_await Routes::inst().to(p);
        }(page, &result);
        QTRY_VERIFY(Routes::navigator()->currentWidget() == page);
        page->repeatField()->setText(QStringLiteral("abc123"));
        page->next();
        QCOMPARE(toastText(), QStringLiteral("密码不能为空！"));
        page->passwordField()->setText(QStringLiteral("abc123"));
        page->next();
        QTRY_VERIFY(result.has_value());
        QCOMPARE(result->toString(), QStringLiteral("abc123"));
    }

    void tradePageModes() {
        testenv::wait(Firm::loadTradeList());
        QVERIFY(!Firm::tradeList.isEmpty());
        // Try mode: no name or password, "体验".
        auto *tryPage = open(new SelectTradePage(QString(), QString()));
        QVERIFY(!tryPage->firmField() && !tryPage->passwordField());
        QCOMPARE(tryPage->question()->text(), QStringLiteral("请选择你 体验 的行业"));
        QCOMPARE(tryPage->tradeButtons().size(), Firm::tradeList.size());
        // Without a tap the first trade goes to the demonstration sign-in.
        server().clearRequests();
        testenv::wait(tryPage->enter());
        const auto demos = server().requestsTo(QStringLiteral("sys/login/demo"));
        QCOMPARE(demos.size(), 1);
        QCOMPARE(demos.first().json().value("trade_id", Json()), Json(*Firm::tradeList.first().id));
        resetStack();
        // Register mode from the sign-in page: empty password, refused with the focus on it.
        auto *reg = open(new SelectTradePage(QStringLiteral("13900000088"), QString()));
        QVERIFY(reg->passwordField()->text().isEmpty());
        reg->passwordField()->setText(QStringLiteral("abcdef"));
        reg->enter();
        QTRY_VERIFY(dialogContent<QLabel>());
        QVERIFY(reg->passwordField()->hasFocus());
        QVERIFY(server().requestsTo(QStringLiteral("sys/register/firm")).isEmpty());
    }

    void passwordChangeOfTheSignedInAccount() {
        testenv::wait(LoginModel::setAvailableZone(kCode));
        QVERIFY(testenv::wait(LoginModel::LoginProcess(testenv::wait(LoginModel::loginApp(kCode, QStringLiteral("test123"))))));
        auto *page = open(new ResetPasswordPage);
        page->repeatField()->setText(QStringLiteral("x"));
        testenv::wait(page->confirm());
        QCOMPARE(toastText(), QStringLiteral("两次输入密码不一致"));
        page->passwordField()->setText(QStringLiteral("new456"));
        page->repeatField()->setText(QStringLiteral("new456"));
        testenv::wait(page->confirm());
        QTRY_VERIFY(current() != QLatin1String("ResetPasswordPage"));
        QCOMPARE(server().account(kCode)->password, QStringLiteral("new456"));
        // The fixture's password back for the tests after.
        for (auto &a : server().accounts())
            if (a.code == kCode)
                a.password = QStringLiteral("test123");
    }

    void tradeTapSelectsAndEntersTheNavigator() {
        testenv::wait(Firm::loadTradeList());
        QVERIFY(Firm::tradeList.size() >= 2);
        standin::Account demo;
        demo.code = QStringLiteral("demo-second-trade");
        demo.demo = true;
        demo.tradeId = *Firm::tradeList[1].id;
        demo.firm = {{"firm_id", 1600}, {"owner_id", 1601}, {"shop_id", 1}, {"trade_id", demo.tradeId}};
        server().accounts().append(demo);
        auto *page = open(new SelectTradePage(QString(), QString()));
        QTest::mouseClick(page->tradeButtons()[1], Qt::LeftButton);
        QTRY_COMPARE(page->selected(), 1);
        QCOMPARE(page->tradeButtons().size(), Firm::tradeList.size());
        server().clearRequests();
        QTest::mouseClick(page->enterButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("HomeNavigator"), 8000);
        const auto demos = server().requestsTo(QStringLiteral("sys/login/demo"));
        QCOMPARE(demos.size(), 1);
        QCOMPARE(demos.first().json().value("trade_id", Json()), Json(*Firm::tradeList[1].id));
        closeDialogs();
    }

    void tradePageOpensTheMainFormOnTheDesktop() {
        testenv::wait(Firm::loadTradeList());
        standin::Account demo;
        demo.code = QStringLiteral("demo-first-trade");
        demo.demo = true;
        demo.tradeId = *Firm::tradeList.first().id;
        demo.firm = {{"firm_id", 1610}, {"owner_id", 1611}, {"shop_id", 1}, {"trade_id", demo.tradeId}};
        server().accounts().append(demo);
        ENV::isDesktop = true;
        const auto compactAgain = qScopeGuard([] { ENV::isDesktop = false; });
        auto *page = new SelectTradePage(QString(), QString());
        Routes::inst().to(page);
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<SelectTradePage *>());
        testenv::wait(page->enter());
        QTRY_COMPARE_WITH_TIMEOUT(current(), QStringLiteral("MainForm"), 8000);
        closeDialogs();
    }

    void passwordChangeOnTheDesktop() {
        // The company page opens the same page as a window of the desktop layout.
        testenv::wait(LoginModel::setAvailableZone(kCode));
        QVERIFY(testenv::wait(LoginModel::LoginProcess(testenv::wait(LoginModel::loginApp(kCode, QStringLiteral("test123"))))));
        ENV::isDesktop = true;
        const auto compactAgain = qScopeGuard([] { ENV::isDesktop = false; });
        QPointer<ResetPasswordPage> page = new ResetPasswordPage;
        Routes::inst().to(page);
        QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<ResetPasswordPage *>());
        page->passwordField()->setText(QStringLiteral("desk789"));
        page->repeatField()->setText(QStringLiteral("desk789"));
        testenv::wait(page->confirm());
        QTRY_VERIFY(!page);
        QCOMPARE(DialogRoute::stack().size(), 0);
        QCOMPARE(server().account(kCode)->password, QStringLiteral("desk789"));
        for (auto &a : server().accounts())
            if (a.code == kCode)
                a.password = QStringLiteral("test123");
    }
};

ERP_WIDGET_TEST_MAIN(TstCompactSignIn)

#include "tst_compact_sign_in.moc"

} // namespace tst_compact_sign_in
