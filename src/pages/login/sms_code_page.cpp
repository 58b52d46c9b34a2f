#include "pages/login/sms_code_page.h"

#include "nav/form_routes.h"
#include "model/login/login_model.h"
#include "model/login/sign_page_checks.h"
#include "pages/login/page_parts.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

SmsCodePage::SmsCodePage(QString account, QString type, bool isTel, QWidget *parent)
    : QWidget(parent), m_account(std::move(account)), m_type(std::move(type)), m_isTel(isTel) {
    setObjectName(QStringLiteral("SmsCodePage"));
    QVBoxLayout *body =
        LoginPageParts::frame(this, tt(m_isTel ? QStringLiteral("短信验证") : QStringLiteral("邮箱验证")), WidgetTheme::card());
    body->addSpacing(40);
    auto *accountText = new QLabel(m_account, this);
    accountText->setObjectName(QStringLiteral("accountText"));
    accountText->setFont(textStyle(22, {}, true).font());
    accountText->setAlignment(Qt::AlignCenter);
    body->addWidget(accountText);
    const QString action = SignPageChecks::smsActionText(m_type);
    auto *explain = new QLabel(
        ttArgs(m_isTel ? QStringLiteral("你正在%s\n\n验收码已通过短信发送到此手机上，请输入")
                       : QStringLiteral("你正在%s\n\n验收码发送到您账号邮箱，请打开邮箱获取验证码输入"),
               {action}),
        this);
    explain->setObjectName(QStringLiteral("explainText"));
    explain->setAlignment(Qt::AlignCenter);
    explain->setWordWrap(true);
    body->addWidget(explain);
    body->addSpacing(20);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    for (int i = 0; i < 4; ++i) {
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("codeBox%1").arg(i + 1));
        box->setMaxLength(1);
        box->setFixedSize(50, 50);
        box->setAlignment(Qt::AlignCenter);
        box->setValidator(new QIntValidator(0, 9, box));
        box->setFont(textStyle(20, RGB::primary, true).font());
        box->setInputMethodHints(Qt::ImhDigitsOnly);
        row->addWidget(box);
        row->addSpacing(10);
        m_boxes << box;
        connect(box, &QLineEdit::textChanged, this, [this, i](const QString &t) { boxChanged(i, t); });
    }
    row->addStretch(1);
    body->addLayout(row);
    body->addSpacing(16);
    auto *hint = new QLabel(ttArgs(QStringLiteral("没有收到验证码？请确认%s"),
                                   {tt(m_isTel ? QStringLiteral("手机号是否输入正确？或网络有信号？")
                                               : QStringLiteral("邮箱地址输入是否正确？"))}),
                            this);
    hint->setObjectName(QStringLiteral("hintText"));
    hint->setAlignment(Qt::AlignCenter);
    hint->setFont(textStyle(12, WidgetTheme::grey()).font());
    body->addWidget(hint);
    body->addStretch(1);
    QTimer::singleShot(0, this, [this] { m_boxes.first()->setFocus(Qt::OtherFocusReason); });
}

void SmsCodePage::boxChanged(int index, const QString &text) {
    if (index < 3) {
        if (!text.isEmpty())
            m_boxes[index + 1]->setFocus();
        else if (index > 0)
            m_boxes[index - 1]->setFocus();
        return;
    }
    if (text.isEmpty())
        m_boxes[2]->setFocus();
    else
        check();
}

QCoro::Task<void> SmsCodePage::check() {
    const ScreenWork::Ticket self = work().alive();
    QString code;
    for (QLineEdit *b : std::as_const(m_boxes))
        code += b->text();
    if (code.size() < 4) {
        Toast::show(tt(QStringLiteral("验证码输入不正确")));
        co_return;
    }
    const std::optional<qint64> result = co_await self(LoginModel::verifySmsCode(m_account, code, m_type));
    if (!result)
        co_return;
    if (*result == 0) {
        Routes::inst().back(code);
    } else if (*result == -1) {
        if ((co_await self(showCertainDialog(tt(QStringLiteral("验证码已过期，请重新获取"))))).held())
            Routes::inst().back();
    } else if (*result == -2) {
        TipsDialogOptions o;
        o.content = ttArgs(QStringLiteral("验证码不正确，请核对%s"),
                           {tt(m_isTel ? QStringLiteral("手机短信") : QStringLiteral("邮箱验证码"))});
        showTipsDialog(o);
    }
}

#include "moc_sms_code_page.cpp"
