#include "model/login/cancel_register_state.h"

#include "model/login/login_model.h"
#include "network/session_hooks.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/toast.h"


namespace {
const QString kCancelRegisterPurpose = QStringLiteral("restore");
}

CancelRegisterState::CancelRegisterState(QObject *parent) : QObject(parent) {
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &CancelRegisterState::tick);
    m_ticker.start = [this] { m_timer.start(); };
    m_ticker.stop = [this] { m_timer.stop(); };
}

int CancelRegisterState::countdownFor(const QString &account) { return LoginModel::matchedTel(account) ? 60 : 120; }

QCoro::Task<void> CancelRegisterState::load() {
    const ScreenWork::Ticket self = m_work.alive();
    const std::optional<QString> code = co_await self(LoginModel::getMainCode());
    if (!self)
        co_return;
    m_mainCode = code.value_or(QString());
    if (m_mainCode.isEmpty())
        Toast::show(tt(QStringLiteral("商户主账号为空，不能注销")));
    Q_EMIT changed();
}

QCoro::Task<void> CancelRegisterState::sendCode() {
    if (m_remaining > 0)
        co_return;
    ScreenWork::Busy sending = m_work.once(slot::send);
    if (!sending)
        co_return;
    const ScreenWork::Answer<bool> sent = co_await sending(LoginModel::sendVerifyCode(m_mainCode, kCancelRegisterPurpose));
    if (!sent.held())
        co_return;
    sending.release();
    m_codeSent = sent.answer();
    if (sent.answer()) {
        Toast::show(tt(QStringLiteral("验证码已发送到注册账号")));
        m_total = countdownFor(m_mainCode);
        m_ticks = 0;
        // No second code before the countdown ends, its first second included.
        m_remaining = m_total;
        if (m_ticker.start)
            m_ticker.start();
    }
    Q_EMIT changed();
}

void CancelRegisterState::tick() {
    if (m_ticks >= m_total)
        return;
    m_remaining = m_total - m_ticks - 1;
    ++m_ticks;
    if (m_ticks >= m_total && m_ticker.stop)
        m_ticker.stop();
    Q_EMIT changed();
}

QCoro::Task<void> CancelRegisterState::codeChanged(QString code) {
    if (code.size() < 4)
        co_return;
    const ScreenWork::Ticket self = m_work.latest(slot::check); // an older code's answer is dropped
    const auto held = co_await self(LoginModel::verifySmsCode(m_mainCode, code, kCancelRegisterPurpose));
    if (!self)
        co_return;
    const std::optional<qint64> answer = held;
    m_verified = answer && *answer == 0;
    Q_EMIT changed();
    if (answer && (*answer == -1 || *answer == -2)) {
        Q_EMIT codeCleared();
        if (DialogHooks::showTips) {
            TipsRequest tips;
            tips.content = *answer == -1 ? tt(QStringLiteral("验证码已过期，请重新获取验证码"))
                                         : tt(QStringLiteral("验证码不正确，请核对"));
            co_await DialogHooks::showTips(std::move(tips));
        }
    }
}

QCoro::Task<bool> CancelRegisterState::cancel(QString reason) {
    if (!m_verified || m_work.isBusy(slot::cancel))
        co_return false;
    if (reason.trimmed().isEmpty()) {
        Toast::show(tt(QStringLiteral("请输入注销原因，为我们提供宝贵的意见")));
        co_return false;
    }
    const ScreenWork::Busy cancelling = m_work.once(slot::cancel);
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("注销后，你将退出系统，所有员工都将无法继续使用，确认注销你的账户吗？"));
    ask.confirm = tt(QStringLiteral("确定"));
    ask.cancel = tt(QStringLiteral("放弃"));
    const bool yes = DialogHooks::showConfirm && co_await DialogHooks::showConfirm(std::move(ask));
    if (!yes)
        co_return false;
    const bool accepted = co_await LoginModel::cancelRegister(reason);
    // A refusal keeps the session: the page stays, the user may try again.
    if (!accepted)
        co_return false;
    // The account is gone: its tokens leave and the next start does not sign in by itself.
    LoginModel::switchAccount();
    if (sessionHooks().backToLogin)
        sessionHooks().backToLogin();
    co_return true;
}

#include "moc_cancel_register_state.cpp"
