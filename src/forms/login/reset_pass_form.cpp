#include "forms/login/reset_pass_form.h"

#include "forms/login/login_widgets.h"
#include "model/login/login_model.h"
#include "util/language.h"
#include "ui/util/screen_work_ui.h"
#include "ui/util/theme_provider.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

ResetPassForm::ResetPassForm(QString account, QWidget *parent) : QWidget(parent), m_account(std::move(account)) {
    setObjectName(QStringLiteral("ResetPassForm"));
    m_isTel = LoginModel::matchedTel(m_account);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 20, 20, 20);
    lay->setSpacing(12);
    lay->addWidget(loginui::text(tt(QStringLiteral("重设密码")), 17, true, this));
    auto *info = loginui::text(ttArgs(QStringLiteral("已向您的%s%s发送了验证短信，请输入里面的4位验证码..."),
                                      {m_isTel ? tt(QStringLiteral("手机")) : tt(QStringLiteral("邮箱")), m_account}),
                               14, false, this);
    info->setObjectName(QStringLiteral("resetInfo"));
    lay->addWidget(info);
    m_sms = loginui::codeField(200, this);
    lay->addWidget(loginui::row(tt(QStringLiteral("验证码")) + QStringLiteral("："), 100, m_sms, this));
    connect(m_sms, &QLineEdit::textChanged, this, [this](const QString &t) { onCodeChanged(t); });
    m_passwordPart = new QWidget(this);
    auto *pl = new QVBoxLayout(m_passwordPart);
    pl->setContentsMargins(0, 0, 0, 0);
    m_password = loginui::passwordField(QStringLiteral("password"), QString(), m_passwordPart);
    m_repeat = loginui::passwordField(QStringLiteral("repeat"), QString(), m_passwordPart);
    pl->addWidget(loginui::row(tt(QStringLiteral("输入密码")) + QStringLiteral("："), 100, m_password, m_passwordPart));
    pl->addWidget(loginui::row(tt(QStringLiteral("重输密码")) + QStringLiteral("："), 100, m_repeat, m_passwordPart));
    auto *rule = loginui::text(tt(QStringLiteral("密码须包含字母和数字，至少6个字符")), 12, false, m_passwordPart);
    setTextColor(rule, WidgetTheme::grey());
    pl->addWidget(rule);
    m_passwordPart->hide();
    lay->addWidget(m_passwordPart);
    m_confirm = loginui::button(QStringLiteral("confirmChange"), tt(QStringLiteral("确认更改")), 0, 45, [this] { confirm(); },
                                this);
    loginui::setButtonColor(m_confirm, RGB::primary);
    bindBusy(work(), slot::reset, m_confirm);
    lay->addWidget(m_confirm);
    lay->addStretch(1);
    m_sms->setFocus();
}

QCoro::Task<void> ResetPassForm::onCodeChanged(QString text) {
    if (m_verified && text != m_verifiedCode) {
        // Another code is no longer the verified one: back to the state before verification.
        m_verified = false;
        m_verifiedCode.clear();
        m_password->clear();
        m_repeat->clear();
        m_passwordPart->hide();
    }
    if (text.size() != 4)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const auto answer = co_await self(LoginModel::verifySmsCode(m_account, text, QStringLiteral("reset_password")));
    if (!self || m_sms->text() != text)
        co_return; // the field changed meanwhile: this answer is about an old code
    const std::optional<qint64> result = answer;
    m_verified = result == 0;
    m_verifiedCode = m_verified ? text : QString();
    m_passwordPart->setVisible(m_verified);
    if (m_verified)
        m_password->setFocus();
    if (result == -1 || result == -2) {
        const QString message = result == -1 ? tt(QStringLiteral("验证码已过期，请重新获取验证码"))
                                             : ttArgs(QStringLiteral("验证码不正确，请查看%s"),
                                                      {m_isTel ? tt(QStringLiteral("手机短信")) : tt(QStringLiteral("邮箱验证码"))});
        if ((co_await self(showCertainDialog(message))).held())
            m_sms->clear();
    }
}

QCoro::Task<void> ResetPassForm::confirm() {
    const QString password = m_password->text();
    if (password != m_repeat->text()) {
        Toast::show(tt(QStringLiteral("两次输入密码不一致")));
        co_return;
    }
    if (password.isEmpty()) {
        Toast::show(tt(QStringLiteral("新密码不能为空")));
        co_return;
    }
    if (!LoginModel::matchedPassword(password)) {
        Toast::show(tt(QStringLiteral("密码须包含字母和数字，至少6个字符")), 4000, ToastPosition::Center);
        co_return;
    }
    // A second press while the change runs sends nothing.
    const ScreenWork::Busy busy = work().once(slot::reset);
    if (!busy)
        co_return;
    if (!m_verified || m_sms->text() != m_verifiedCode) {
        m_sms->setFocus();
        co_return;
    }
    const QString account = m_account;
    if (!(co_await busy(LoginModel::resetPassword(account, password))).yes())
        co_return;
    // A remembered password of this account follows the change; none is written otherwise.
    if (LoginModel::accountCodes().contains(account) && LoginModel::rememberedPassword(account))
        LoginModel::setRememberedPassword(account, password);
    Toast::show(tt(QStringLiteral("密码修改成功")));
    closeDialog(this, password);
}

#include "moc_reset_pass_form.cpp"
