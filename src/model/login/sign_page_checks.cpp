#include "model/login/sign_page_checks.h"

#include "model/config/firm.h"
#include "model/login/login_model.h"
#include "util/device_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"


QString SignPageChecks::passwordRuleMessage() {
    return tt(QStringLiteral("为了你的数据安全")) + QLatin1Char('\n') + tt(QStringLiteral("密码须包含字母和数字，至少6个字符"));
}

std::optional<QString> SignPageChecks::registerNext(const QString &account, bool codeVerified, const QString &password,
                                                    const QString &repeat) {
    if (account.isEmpty())
        return tt(QStringLiteral("账号不能为空"));
    if (!codeVerified)
        return tt(QStringLiteral("验证码不匹配！"));
    return inputPassword(password, repeat);
}

std::optional<QString> SignPageChecks::inputPassword(const QString &password, const QString &repeat) {
    if (password.isEmpty())
        return tt(QStringLiteral("密码不能为空！"));
    if (password != repeat)
        return tt(QStringLiteral("两次密码输入不一致！，请重新输入"));
    if (!LoginModel::matchedPassword(password))
        return passwordRuleMessage();
    return std::nullopt;
}

std::optional<QString> SignPageChecks::resetPassword(const QString &password, const QString &repeat) {
    if (password != repeat)
        return tt(QStringLiteral("两次输入密码不一致"));
    if (password.isEmpty())
        return tt(QStringLiteral("新密码不能为空"));
    if (!LoginModel::matchedPassword(password))
        return passwordRuleMessage();
    return std::nullopt;
}

QString SignPageChecks::smsActionText(const QString &type) {
    if (type == QLatin1String("login"))
        return tt(QStringLiteral("登录系统"));
    if (type == QLatin1String("register"))
        return tt(QStringLiteral("注册新用户"));
    if (type == QLatin1String("reset_password"))
        return tt(QStringLiteral("重设密码"));
    if (type == QLatin1String("restore"))
        return tt(QStringLiteral("还原数据库"));
    return QString();
}

void CodeCountdown::start(int total) {
    m_total = total;
    m_tick = 0;
    m_remaining = total;
}

bool CodeCountdown::tick() {
    if (!running())
        return false;
    m_remaining = m_total - m_tick - 1;
    ++m_tick;
    return true;
}

QCoro::Task<bool> changeSignedInPassword(QString password, QString repeat) {
    if (const auto refusal = SignPageChecks::resetPassword(password, repeat)) {
        const bool rule = *refusal == SignPageChecks::passwordRuleMessage();
        Toast::show(*refusal, 4000, rule ? std::optional(ToastPosition::Center) : std::nullopt);
        co_return false;
    }
    const QString code = Firm::data.code.value_or(QString());
    if (!co_await LoginModel::resetPassword(code, password))
        co_return false;
    // Only an account this device remembers keeps a password here.
    if (LoginModel::accountCodes().contains(code))
        LoginModel::setRememberedPassword(code, password);
    Toast::show(tt(QStringLiteral("密码修改成功")));
    co_return true;
}

QCoro::Task<SelectTradeRoad::Outcome> SelectTradeRoad::enter(QString account, QString password, QString firmName,
                                                             std::optional<qint64> tradeId) {
    if (!tradeId)
        co_return Outcome::Ignored;
    const bool registering = !account.isEmpty();
    const QString name = firmName.isEmpty() ? account : firmName;
    if (registering && !LoginModel::matchedPassword(password)) {
        if (DialogHooks::showTips) {
            TipsRequest r;
            r.content = tt(QStringLiteral("须包含字母和数字，至少6个字符"));
            DialogHooks::showTips(r);
        }
        co_return Outcome::BadPassword;
    }
    if (m_work.isBusy(slot::enter))
        co_return Outcome::Ignored;
    ScreenWork::Busy busy = m_work.once(slot::enter);
    co_await DeviceUtils::init();
    co_await LoginModel::setAvailableZone(account);
    LoginAnswer answer;
    if (registering) {
        LoginModel::justRegistered = true;
        answer = co_await LoginModel::registerApp(account, password, name, *tradeId);
    } else {
        answer = co_await LoginModel::loginDemo(*tradeId);
    }
    // Answered: the sign-in goes on whether the page is still there or not.
    busy.release();
    const bool entered = co_await LoginModel::LoginProcess(std::move(answer));
    co_return entered ? Outcome::Entered : Outcome::Stayed;
}

#include "moc_sign_page_checks.cpp"
