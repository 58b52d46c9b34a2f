#include "model/login/login_page_road.h"

#include "model/login/login_model.h"
#include "util/device_utils.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"

#include <QTimer>

namespace {
void loginTips(const QString &text) {
    if (DialogHooks::showTips) {
        TipsRequest r;
        r.content = text;
        DialogHooks::showTips(r);
    }
}
} // namespace

LoginPageRoad::LoginPageRoad(LoginPageOpener opener, QObject *parent) : QObject(parent), m_opener(std::move(opener)) {
    m_showGuide = SpUtil::getBool(QStringLiteral("keyGuide"), true);
}

void LoginPageRoad::notify() {
    if (m_opener.changed)
        m_opener.changed();
}

void LoginPageRoad::setFlags(const QString &text) {
    m_isTel = LoginModel::matchedTel(text);
    m_isEmail = LoginModel::matchedEmail(text);
}

void LoginPageRoad::start() {
    m_accounts = LoginModel::accountCodes();
    if (m_accounts.isEmpty())
        return;
    const QString first = m_accounts.first();
    m_account = first;
    if (m_opener.showAccount)
        m_opener.showAccount(first);
    m_current = LoginModel::rememberedPassword(first);
    refreshBtnText(first);
}

QCoro::Task<void> LoginPageRoad::initSplash() {
    const ScreenWork::Ticket self = m_work.alive();
    const bool firstRun = m_showGuide;
    if (firstRun && m_opener.guide && !co_await self(m_opener.guide()))
        co_return;
    if (m_opener.selectServerArea && !co_await self(m_opener.selectServerArea()))
        co_return;
    QCoro::Task<void> otherInfo = m_opener.otherInfo ? m_opener.otherInfo() : ENV::initOtherInfo();
    if (!co_await self(std::move(otherInfo)))
        co_return;
    // The guide stays the first-run flag of this start, whatever the consent stored.
    if (!firstRun)
        goLogin();
    m_ready = true;
    notify();
}

void LoginPageRoad::setAccountText(const QString &text) {
    m_account = text;
    m_current = std::nullopt;
    for (const QString &code : std::as_const(m_accounts))
        if (code == text)
            m_current = LoginModel::rememberedPassword(code);
    refreshBtnText(text);
}

void LoginPageRoad::chooseAccount(const QString &code) {
    m_account = code;
    if (m_opener.showAccount)
        m_opener.showAccount(code);
    m_current = LoginModel::rememberedPassword(code);
    refreshBtnText(code);
}

QCoro::Task<void> LoginPageRoad::refreshBtnText(QString text) {
    const ScreenWork::Ticket self = m_work.alive();
    setFlags(m_account);
    m_showPassword = false;
    if (m_isTel || m_isEmail) {
        const std::optional<SearchCodeData> found = co_await self(LoginModel::searchCode(text));
        if (!self)
            co_return;
        // An answer for a text no longer in the field would name another account's road.
        if (m_account != text)
            co_return;
        if (!found)
            m_btnText = QStringLiteral("注册 / 登录");
        else if (!found->id)
            m_btnText = QStringLiteral("注册新用户");
        else if (found->setPassword == true) {
            m_btnText = QStringLiteral("登录");
            m_showPassword = true;
        } else
            m_btnText = QStringLiteral("获取验证码登录");
    } else {
        m_btnText = QStringLiteral("注册 / 登录");
    }
    notify();
}

QCoro::Task<bool> LoginPageRoad::loginApp(QString account, QString password, std::optional<QString> smsCode) {
    const ScreenWork::Ticket self = m_work.alive();
    DeviceUtils::init(); // filled while the sign-in runs
    co_await LoginModel::setAvailableZone(account);
    LoginAnswer answer = co_await LoginModel::loginApp(account, password, smsCode);
    const ScreenWork::Answer<bool> enter = co_await self(LoginModel::LoginProcess(std::move(answer)));
    if (!enter.yes())
        co_return false;
    if (m_opener.home)
        m_opener.home();
    co_return true;
}

QCoro::Task<void> LoginPageRoad::goLogin() {
    if (!SpUtil::getBool(QStringLiteral("rememberState")))
        co_return;
    const QStringList codes = LoginModel::accountCodes();
    if (codes.isEmpty())
        co_return;
    const QString code = codes.first();
    const std::optional<QString> password = LoginModel::rememberedPassword(code);
    if (code.isEmpty() || !password)
        co_return;
    loginApp(code, *password);
}

QCoro::Task<void> LoginPageRoad::pressMain() {
    const ScreenWork::Ticket self = m_work.alive();
    const QString account = m_account.trimmed();
    if (account.isEmpty()) {
        Toast::show(m_accounts.isEmpty() ? tt(QStringLiteral("输入手机号或邮箱地址")) : tt(QStringLiteral("请输入登录账号")));
        co_return;
    }
    setFlags(account);
    if (!m_isTel && !m_isEmail) {
        loginTips(tt(QStringLiteral("输入手机号或邮箱地址")));
        co_return;
    }
    const bool isTel = m_isTel;
    const std::optional<SearchCodeData> found = co_await self(LoginModel::searchCode(account));
    if (!found)
        co_return;

    if (!found->id) { // a new firm
        if (LoginModel::codeLocked) {
            Toast::show(tt(QStringLiteral("请稍后再获取验证码")));
            co_return;
        }
        if (const auto go = co_await self(LoginModel::sendVerifyCode(account, QStringLiteral("register")));
            !go.yes() || !m_opener.smsCode)
            co_return;
        const std::optional<QString> code =
            co_await self(m_opener.smsCode(account, QStringLiteral("register"), isTel));
        if (code && m_opener.selectTrade)
            m_opener.selectTrade(account, QString(), QString());
        co_return;
    }

    if (!co_await self(LoginModel::setAvailableZone(account)))
        co_return;
    if (found->setPassword == true) {
        if (!m_password.isEmpty()) {
            co_await loginApp(account, m_password);
            co_return;
        }
        m_btnText = QStringLiteral("登录");
        m_showPassword = true;
        notify();
        auto focus = [self, this] {
            if (self && m_opener.focusPassword)
                m_opener.focusPassword();
        };
        if (schedule)
            schedule(focusDelay, this, focus);
        else
            QTimer::singleShot(focusDelay, this, focus);
        co_return;
    }

    // Known, without a password: sign in by code. A locked code goes on as if just sent.
    if (!LoginModel::codeLocked) {
        if (const auto go = co_await self(LoginModel::sendVerifyCode(account, QStringLiteral("login"))); !go.yes())
            co_return;
    }
    if (!m_opener.smsCode)
        co_return;
    const std::optional<QString> code =
        co_await self(m_opener.smsCode(account, QStringLiteral("login"), isTel));
    if (!code)
        co_return;
    std::optional<QString> password = m_current;
    if (!password && m_opener.inputPassword) {
        const std::optional<QString> typed = co_await self(m_opener.inputPassword(
            account, tt(QStringLiteral("验证码正确，请设置你的登录密码(须包含字母和数字，至少6个字符)"))));
        if (!self)
            co_return;
        password = typed;
        m_current = password;
    }
    if (!password)
        co_return;
    if (const auto go = co_await self(LoginModel::resetPassword(account, *password)); !go.yes())
        co_return;
    co_await loginApp(account, *password, *code);
}

QCoro::Task<void> LoginPageRoad::forgotPassword() {
    const ScreenWork::Ticket self = m_work.alive();
    const QString account = m_account.trimmed();
    setFlags(account);
    if (!m_isTel && !m_isEmail) {
        Toast::show(tt(QStringLiteral("登录账号不合法，无法重设密码")));
        co_return;
    }
    const bool isTel = m_isTel;
    if (const auto go = co_await self(LoginModel::sendVerifyCode(account, QStringLiteral("reset_password")));
        !go.yes() || !m_opener.smsCode)
        co_return;
    const std::optional<QString> code =
        co_await self(m_opener.smsCode(account, QStringLiteral("reset_password"), isTel));
    if (!code || !m_opener.inputPassword)
        co_return;
    const std::optional<QString> password = co_await self(
        m_opener.inputPassword(account, tt(QStringLiteral("请输入您的新密码(须包含字母和数字，至少6个字符)"))));
    if (!password)
        co_return;
    if (const auto go = co_await self(LoginModel::resetPassword(account, *password)); !go.yes())
        co_return;
    co_await loginApp(account, *password);
}

#include "moc_login_page_road.cpp"
