#include "forms/login/login_sms_form.h"

#include "nav/form_routes.h"
#include "forms/login/login_form.h"
#include "forms/login/login_widgets.h"
#include "model/login/login_model.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const QColor kSmsGrey = QColor::fromRgba(0xFFCFCFCF);
} // namespace

LoginSmsForm::LoginSmsForm(QString account, QWidget *parent) : QWidget(parent), m_account(std::move(account)) {
    setObjectName(QStringLiteral("LoginSmsForm"));
    m_isTel = LoginModel::matchedTel(m_account);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(30, 25, 30, 25);
    lay->setSpacing(12);
    lay->addWidget(loginui::text(tt(QStringLiteral("商户登录")), 17, true, this));
    auto *info = loginui::text(ttArgs(QStringLiteral("已向您的账号%s发送了%s，请输入里面的4位验证码..."),
                                      {m_account, m_isTel ? tt(QStringLiteral("验证短信")) : tt(QStringLiteral("邮件"))}),
                               14, false, this);
    info->setObjectName(QStringLiteral("smsInfo"));
    lay->addWidget(info);
    m_sms = loginui::codeField(100, this);
    lay->addWidget(loginui::row(tt(QStringLiteral("验证码")) + QStringLiteral("："), 80, m_sms, this));
    connect(m_sms, &QLineEdit::textChanged, this, [this](const QString &t) { onCodeChanged(t); });

    m_passwordPart = new QWidget(this);
    auto *pl = new QVBoxLayout(m_passwordPart);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->addWidget(loginui::text(tt(QStringLiteral("请输入您的新密码(须包含字母和数字，至少6个字符)")), 13, false, m_passwordPart));
    m_password = loginui::passwordField(QStringLiteral("password"), QString(), m_passwordPart);
    m_repeat = loginui::passwordField(QStringLiteral("repeat"), QString(), m_passwordPart);
    pl->addWidget(loginui::row(tt(QStringLiteral("密码")) + QStringLiteral("："), 80, m_password, m_passwordPart));
    pl->addWidget(loginui::row(tt(QStringLiteral("重输密码")) + QStringLiteral("："), 80, m_repeat, m_passwordPart));
    lay->addWidget(m_passwordPart);
    m_enter = loginui::button(QStringLiteral("enterSystem"), tt(QStringLiteral("进入系统")), 200, 40,
                              [this] { enterSystem(); }, this);
    lay->addWidget(m_enter, 0, Qt::AlignHCenter);
    lay->addStretch(1);
    refreshView();
    m_sms->setFocus();
}

void LoginSmsForm::refreshView() {
    m_passwordPart->setVisible(m_verified);
    loginui::setButtonColor(m_enter, m_verified ? WidgetTheme::loginAccent() : kSmsGrey);
    if (m_verified)
        m_password->setFocus();
}

QCoro::Task<void> LoginSmsForm::onCodeChanged(QString text) {
    // Any edit of the code undoes a verification, and an answer still out is about an old code.
    const ScreenWork::Ticket ticket = m_work.latest(slot::verify);
    if (m_verified) {
        m_verified = false;
        refreshView();
    }
    if (text.size() != 4)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const auto answer = co_await ticket(LoginModel::verifySmsCode(m_account, text, QStringLiteral("login")));
    if (!ticket || m_sms->text() != text)
        co_return;
    const std::optional<qint64> result = answer;
    m_verified = result == 0;
    refreshView();
    if (result == -1) {
        if ((co_await self(showCertainDialog(tt(QStringLiteral("验证码已过期，请重新获取验证码"))))).held()) {
            m_sms->clear();
            closeDialog(this);
        }
    } else if (result == -2) {
        if ((co_await self(showCertainDialog(tt(QStringLiteral("验证码不正确，请查看")) +
                                             (m_isTel ? tt(QStringLiteral("手机短信")) : tt(QStringLiteral("邮箱验证码"))))))
                .held())
            m_sms->clear();
    }
}

QCoro::Task<void> LoginSmsForm::enterSystem() {
    if (!m_verified) {
        TipsDialogOptions o;
        o.content = tt(QStringLiteral("请输入正确的短信验证码"));
        showTipsDialog(o);
        co_return;
    }
    const QString password = m_password->text();
    if (password.isEmpty()) {
        Toast::show(tt(QStringLiteral("密码不能为空！")), 4000, ToastPosition::Center);
        co_return;
    }
    if (password != m_repeat->text()) {
        Toast::show(tt(QStringLiteral("两次密码输入不一致！，请重新输入")), 4000, ToastPosition::Center);
        co_return;
    }
    if (!LoginModel::matchedPassword(password)) {
        Toast::show(tt(QStringLiteral("为了你的数据安全")) + QLatin1Char('\n') + tt(QStringLiteral("密码须包含字母和数字，至少6个字符")),
                    4000, ToastPosition::Center);
        co_return;
    }
    // Busy until the sign-in that follows has ended: a second press resets nothing again.
    const ScreenWork::Busy busy = m_work.once(slot::enter);
    if (!busy)
        co_return;
    const QString account = m_account;
    const bool changed = co_await LoginModel::resetPassword(account, password);
    if (!changed)
        co_return;
    co_await LoginModel::setAvailableZone(account);
    LoginAnswer answer = co_await LoginModel::loginApp(account, password);
    if (co_await LoginModel::LoginProcess(std::move(answer)))
        Routes::inst().removeUntil(LoginForm::buildMainForm());
}

#include "moc_login_sms_form.cpp"
