#include "pages/config/email_config_page.h"

#include "nav/form_routes.h"
#include "model/config/email_config_model.h"
#include "model/config/firm.h"
#include "pages/base/record_rows.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/common_widget/card_panel.h"
#include "widgets/editor/item_editor.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

EmailConfigPage::EmailConfigPage(QWidget *parent) : InfoPageState(parent) {
    setObjectName(QStringLiteral("EmailConfigPage"));
    m_ctrl[0] = new TextEditingController(Firm::data.email, this);
    m_ctrl[1] = new TextEditingController(Firm::data.smtpHost, this);
    m_ctrl[2] = new TextEditingController(QString::number(Firm::data.smtpPort), this);
    m_ctrl[3] = new TextEditingController(QString(), this);
}

EmailConfigPage::~EmailConfigPage() = default;

QWidget *EmailConfigPage::title() { return RecordRows::title(tt(QStringLiteral("邮箱配置"))); }

QWidget *EmailConfigPage::buildBody() {
    auto *body = new QWidget;
    auto *col = RecordRows::column(body);
    auto *notes = new QLabel(tt(QStringLiteral("1、如果你希望软件能直接给客户等邮箱发送账单等，可在这里配置你的发件人邮箱。")) +
                             QLatin1Char('\n') +
                             tt(QStringLiteral("2、smtp服务器、端口及密码，可登录您自己的电子邮箱，然后在设置里面查看和开通smtp授权获取，然后填写到这里保存。")));
    notes->setObjectName(QStringLiteral("notes"));
    notes->setWordWrap(true);
    notes->setFont(textStyle(12).font());
    setTextColor(notes, WidgetTheme::grey());
    notes->setContentsMargins(10, 10, 10, 10);
    col->addWidget(notes);

    const QString labels[4] = {tt(QStringLiteral("发件人邮箱")), tt(QStringLiteral("smtp服务器")),
                               tt(QStringLiteral("smtp端口")), tt(QStringLiteral("smtp授权密码"))};
    const QString hints[4] = {tt(QStringLiteral("输入你的邮箱地址，例：")) + QStringLiteral("name@example.com"),
                              tt(QStringLiteral("例：")) + QStringLiteral("smtp.example.com，smtp.example.net") +
                                  tt(QStringLiteral(" 等")),
                              tt(QStringLiteral("例：465/25/587等")), tt(QStringLiteral("登录邮箱，获取开通smtp的授权密码"))};
    auto *fields = new QWidget;
    auto *fc = RecordRows::column(fields, {}, 8);
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(labels[i]);
        label->setFont(textStyle(14, {}, true).font());
        auto *hint = new QLabel(hints[i]);
        hint->setFont(textStyle(11).font());
        setTextColor(hint, WidgetTheme::grey());
        ItemEditorParams p;
        p.label = label;
        p.subLabel = hint;
        p.axis = Qt::Vertical;
        p.controller = m_ctrl[i];
        p.maxLength = 100;
        p.maxLines = 1;
        p.autofocus = i == 0;
        p.textInputAction = TextInputAction::next;
        m_editors[i] = new ItemEditor(p);
        m_editors[i]->setObjectName(QStringLiteral("field%1").arg(i));
        fc->addWidget(m_editors[i]);
    }
    // The password is masked and never pre-filled.
    if (QLineEdit *line = m_editors[3]->editor()->lineEdit())
        line->setEchoMode(QLineEdit::Password);
    col->addWidget(RecordRows::card(fields));
    col->addStretch(1);
    return body;
}

QCoro::Task<void> EmailConfigPage::onSaveInfo() {
    EmailConfigInput in;
    in.email = m_ctrl[0]->text();
    in.smtpHost = m_ctrl[1]->text();
    in.smtpPort = m_ctrl[2]->text();
    in.smtpPassword = m_ctrl[3]->text();
    const ScreenWork::Ticket self = work().alive();
    const bool saved = (co_await self(EmailConfigModel::save(in))).yes();
    if (!saved)
        co_return;
    Toast::show(QStringLiteral("邮箱配置保存成功"));
    Routes::inst().back(true);
}

#include "moc_email_config_page.cpp"
