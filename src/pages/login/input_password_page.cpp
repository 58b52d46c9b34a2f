#include "pages/login/input_password_page.h"

#include "nav/form_routes.h"
#include "model/login/sign_page_checks.h"
#include "pages/login/page_parts.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QVBoxLayout>

InputPasswordPage::InputPasswordPage(QString, QString prompt, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("InputPasswordPage"));
    QVBoxLayout *body = LoginPageParts::frame(this, tt(QStringLiteral("输入密码")), Qt::white);
    auto *p = new QLabel(prompt, this);
    p->setObjectName(QStringLiteral("promptText"));
    p->setWordWrap(true);
    p->setFont(textStyle(13.6, {}, true).font());
    body->addWidget(p);
    m_password = new LoginPageParts::SelectingEdit;
    m_password->setObjectName(QStringLiteral("password"));
    m_repeat = new LoginPageParts::SelectingEdit;
    m_repeat->setObjectName(QStringLiteral("repeat"));
    body->addWidget(LoginPageParts::fieldRow(tt(QStringLiteral("密码")) + QStringLiteral("："), 100, m_password, this));
    body->addWidget(LoginPageParts::fieldRow(tt(QStringLiteral("重输密码")) + QStringLiteral("："), 100, m_repeat, this));
    connect(m_password, &QLineEdit::returnPressed, m_repeat, [this] { m_repeat->setFocus(); });
    connect(m_repeat, &QLineEdit::returnPressed, this, [this] { next(); });
    body->addSpacing(40);
    auto *button = LoginPageParts::wideButton(tt(QStringLiteral("下一步")), WidgetTheme::deepPrimary(), [this] { next(); }, this);
    button->setObjectName(QStringLiteral("nextButton"));
    body->addWidget(button, 0, Qt::AlignHCenter);
    body->addStretch(1);
}

void InputPasswordPage::next() {
    if (const auto refusal = SignPageChecks::inputPassword(m_password->text(), m_repeat->text())) {
        Toast::show(*refusal, 4000, ToastPosition::Center);
        return;
    }
    Routes::inst().back(m_password->text());
}

#include "moc_input_password_page.cpp"
