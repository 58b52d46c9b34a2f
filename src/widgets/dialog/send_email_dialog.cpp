#include "widgets/dialog/send_email_dialog.h"

#include "model/sheet/excel_model.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/text/super_rich_text.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
const QColor kAccent = QColor::fromRgba(0xFFFF719F);
constexpr int kPdfIcon = 59311;
constexpr int kSendIcon = 59179;

QLabel *label(const QString &text, const TextStyle &style, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto *l = new QLabel(text);
    l->setFont(style.font());
    if (style.color.isValid())
        setTextColor(l, style.color);
    l->setAlignment(align);
    return l;
}

// The refusal shown when an address cannot receive mail.
QWidget *refusalContent(const QString &address) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("emailRefusal"));
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *title = label(tt(QStringLiteral("提示")), textStyle(14.2, {}, true), Qt::AlignCenter);
    title->setObjectName(QStringLiteral("title"));
    title->setContentsMargins(0, 10, 0, 10);
    lay->addWidget(title);
    SuperRichTextParams tp;
    tp.style = textStyle(14);
    tp.selectable = true;
    auto *text = new SuperRichText(
        {MarkerText(QStringLiteral("┋"), textStyle(14, kAccent, true))},
        ttArgs(QStringLiteral("邮箱账号校验失败，将无法收到验证码进行注册。请仔细检查邮箱 ┋%s┋ 是否输入正确？请返回修改或者换一个试试。"),
               {address}),
        tp);
    text->setObjectName(QStringLiteral("content"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(text);
    lay->addSpacing(20);
    ExIconButtonParams bp;
    bp.text = tt(QStringLiteral("返回"));
    bp.textStyle = textStyle(14.2, QColor(Qt::white), true);
    bp.fillColor = kAccent;
    bp.height = 35;
    bp.onPressed = [box] { closeDialog(box, true); };
    auto *back = new ExIconButton(bp);
    back->setObjectName(QStringLiteral("backButton"));
    lay->addWidget(back);
    return box;
}

} // namespace

void showEmailRefusal(const QString &address) {
    TipsDialogOptions o;
    o.textWidget = refusalContent(address);
    showTipsDialog(o); // not awaited: the caller goes on
}

namespace {
void showTips(const QString &text) {
    TipsDialogOptions o;
    o.content = text;
    showTipsDialog(o);
}
} // namespace

SendEmailPanel::SendEmailPanel(QByteArray bytes, QString to, QString subject, QString extension, QWidget *parent)
    : QWidget(parent), m_bytes(std::move(bytes)), m_extension(std::move(extension)) {
    setObjectName(QStringLiteral("SendEmailPanel"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(15, 10, 15, 10);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    auto addRow = [grid](int row, const QString &caption, QWidget *field) {
        grid->addWidget(label(tt(caption), textStyle(14), Qt::AlignRight | Qt::AlignVCenter), row, 0);
        grid->addWidget(field, row, 1);
    };
    m_to = new QLineEdit(to);
    m_to->setObjectName(QStringLiteral("recipient"));
    addRow(0, QStringLiteral("收件人\n邮箱"), m_to);
    m_subject = new QLineEdit(subject);
    m_subject->setObjectName(QStringLiteral("subject"));
    addRow(1, QStringLiteral("标题"), m_subject);
    m_content = new QPlainTextEdit;
    m_content->setObjectName(QStringLiteral("content"));
    m_content->setFixedHeight(m_content->fontMetrics().lineSpacing() * 12 + 12);
    addRow(2, QStringLiteral("内容"), m_content);
    if (m_extension == QLatin1String("pdf")) {
        m_preview = new ExIcon(kPdfIcon, QColor::fromRgba(0xFFFF3660), 40);
    } else {
        auto *img = new QLabel;
        QPixmap pm;
        pm.loadFromData(m_bytes);
        if (!pm.isNull())
            img->setPixmap(pm.scaled(50, 50, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        img->setFixedSize(50, 50);
        m_preview = img;
    }
    m_preview->setObjectName(QStringLiteral("attachmentPreview"));
    auto *previewRow = new QHBoxLayout;
    previewRow->addWidget(m_preview);
    previewRow->addStretch();
    grid->addWidget(label(tt(QStringLiteral("附件")), textStyle(14), Qt::AlignRight | Qt::AlignVCenter), 3, 0);
    grid->addLayout(previewRow, 3, 1);
    lay->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ExIconButtonParams cp;
    cp.text = tt(QStringLiteral("放弃"));
    cp.textStyle = textStyle(14);
    cp.height = 35;
    cp.width = 100;
    cp.borderColor = WidgetTheme::outline();
    cp.borderWidth = 1;
    cp.onPressed = [this] { closeDialog(this); };
    m_cancel = new ExIconButton(cp);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    ExIconButtonParams sp;
    sp.icon = kSendIcon;
    sp.iconColor = QColor(Qt::white);
    sp.text = tt(QStringLiteral("发送邮件"));
    sp.textStyle = textStyle(14, QColor(Qt::white));
    sp.fillColor = WidgetTheme::primary();
    sp.height = 35;
    sp.width = 140;
    sp.onPressedTask = [this] { return send(); };
    m_send = new ExIconButton(sp);
    m_send->setObjectName(QStringLiteral("sendButton"));
    buttons->addWidget(m_cancel);
    buttons->addSpacing(10);
    buttons->addWidget(m_send);
    lay->addLayout(buttons);
}

QCoro::Task<void> SendEmailPanel::send() {
    // A second press while the mail goes sends nothing.
    const ScreenWork::Busy busy = work().once(slot::send);
    if (!busy)
        co_return;
    const QString to = m_to->text().trimmed();
    const QString subject = m_subject->text();
    if (to.isEmpty()) {
        Toast::show(tt(QStringLiteral("收件人邮箱不能为空!")));
        co_return;
    }
    if (subject.trimmed().isEmpty()) {
        Toast::show(tt(QStringLiteral("邮件标题不能为空!")));
        co_return;
    }
    Toast::show(tt(QStringLiteral("正在发送邮件...")), 300000);
    std::optional<QString> failure;
    QString error;
    const SmtpSettings settings = SysEmail::firmSettings ? SysEmail::firmSettings() : SmtpSettings{};
    // The subject is the user's text; the attachment gets a name a file can have ("2026/01/31").
    const auto file = SysEmail::writeAttachment(m_bytes, ExcelModel::safeFileName(subject), m_extension, &error);
    if (!file) {
        failure = error;
    } else {
        MailMessage message;
        message.to = to;
        message.subject = subject;
        message.text = m_content->toPlainText();
        message.attachments = {*file};
        // No text back is a mail sent, not a dialog that went.
        const std::optional<QString> sent = co_await busy(SmtpMail::send(settings, message));
        if (!busy) {
            Toast::dismissAll();
            co_return;
        }
        failure = sent;
    }
    Toast::dismissAll();
    if (failure) {
        showTips(ttArgs(QStringLiteral("邮件发送失败,%s\n\n请检查系统邮箱配置是否有误"), {*failure}));
        co_return;
    }
    closeDialog(this);
    showTips(ttArgs(QStringLiteral("邮件已成功发送到%s"), {to}));
}

QCoro::Task<void> SendEmailPanel::sendTpEmail(QByteArray bytes, QWidget *context, QString to, QString subject,
                                        QString extension) {
    Q_UNUSED(context)
    const SmtpSettings s = SysEmail::firmSettings ? SysEmail::firmSettings() : SmtpSettings{};
    if (!SysEmail::configured(s)) {
        const bool go = co_await showConfirmDialog(
            tt(QStringLiteral("您还没有配置好您的发件人邮箱，请先去 系统 -> 邮箱配置 进行配置")));
        if (go && SysEmail::openEmailConfigPage)
            SysEmail::openEmailConfigPage();
        co_return;
    }
    auto *panel = new SendEmailPanel(std::move(bytes), std::move(to), std::move(subject), std::move(extension));
    ScaffoldDialogOptions o;
    o.width = 400;
    co_await showScaffoldDialog(panel, o);
}

#include "moc_send_email_dialog.cpp"
