#include "pages/login/reset_password_page.h"

#include "nav/form_routes.h"
#include "model/login/sign_page_checks.h"
#include "pages/login/page_parts.h"
#include "util/language.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

ResetPasswordPage::ResetPasswordPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ResetPasswordPage"));
    QVBoxLayout *body = LoginPageParts::frame(this, tt(QStringLiteral("重设密码")));
    auto *prompt = new QLabel(tt(QStringLiteral("请输入您的新密码(须包含字母和数字，至少6个字符)")), this);
    prompt->setWordWrap(true);
    body->addWidget(prompt);
    m_password = new LoginPageParts::SelectingEdit;
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_repeat = new LoginPageParts::SelectingEdit;
    m_repeat->setObjectName(QStringLiteral("repeat"));
    m_repeat->setEchoMode(QLineEdit::Password);
    body->addWidget(LoginPageParts::fieldRow(tt(QStringLiteral("输入密码")) + QStringLiteral("："), 100, m_password, this));
    body->addWidget(LoginPageParts::fieldRow(tt(QStringLiteral("重输密码")) + QStringLiteral("："), 100, m_repeat, this));
    connect(m_password, &QLineEdit::returnPressed, m_repeat, [this] { m_repeat->setFocus(); });
    connect(m_repeat, &QLineEdit::returnPressed, this, [this] { confirm(); });
    body->addSpacing(20);
    auto *button =
        LoginPageParts::wideButton(tt(QStringLiteral("确认更改")), WidgetTheme::primary(), [this] { confirm(); }, this, std::nullopt);
    button->setObjectName(QStringLiteral("confirmButton"));
    body->addWidget(button);
    body->addStretch(1);
}

QCoro::Task<void> ResetPasswordPage::confirm() {
    const ScreenWork::Ticket self = work().alive();
    if ((co_await self(changeSignedInPassword(m_password->text(), m_repeat->text()))).yes())
        Routes::inst().back();
}

#include "moc_reset_password_page.cpp"
