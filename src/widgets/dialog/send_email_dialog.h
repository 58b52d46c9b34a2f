#pragma once
// The dialog that sends a document by mail (recipient, subject, text, the attachment's
// preview) and the dialogs of the address check.
#include "util/sys_email.h"
#include "util/screen_work.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class ExIconButton;

class SendEmailPanel : public QWidget {
    Q_OBJECT
public:
    SendEmailPanel(QByteArray bytes, QString to, QString subject, QString extension, QWidget *parent = nullptr);

    QLineEdit *recipientField() const { return m_to; }
    QLineEdit *subjectField() const { return m_subject; }
    QPlainTextEdit *contentField() const { return m_content; }
    ExIconButton *sendButton() const { return m_send; }
    ExIconButton *cancelButton() const { return m_cancel; }
    // The attachment's preview: the picture, or the PDF sign.
    QWidget *preview() const { return m_preview; }

    // What "发送邮件" does; completes when the attempt ends (the dialog closed on success).
    QCoro::Task<void> send();

    // The send dialog; completes when it closes. extension: "pdf" or "png". Without the
    // firm's sender mailbox it offers the mailbox settings instead.
    static QCoro::Task<void> sendTpEmail(QByteArray bytes, QWidget *context, QString to, QString subject,
                                         QString extension);

private:
    QByteArray m_bytes;
    QString m_extension;
    QLineEdit *m_to;
    QLineEdit *m_subject;
    QPlainTextEdit *m_content;
    QWidget *m_preview;
    ExIconButton *m_send;
    ExIconButton *m_cancel;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};

// The refusal of an address the service found not valid (SysEmail::showRefusal).
void showEmailRefusal(const QString &address);
