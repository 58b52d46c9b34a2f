#pragma once
// One mail through the firm's own SMTP server: TLS from the first byte (smtps), the server's
// certificate and host name checked, no fall-back to plain text, user name and password, one
// plain text body and file attachments. Runs libcurl on a worker thread so the screens keep
// answering. The password is only handed to libcurl; it is never logged or kept.
#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

struct SmtpSettings {
    QString host;
    qint64 port = 465;
    QString userName; // also the sender address
    QString password;
    QString senderName;
};

struct MailMessage {
    QString to;
    QString subject;
    QString text;
    QStringList attachments; // local file paths
};

class SmtpMail {
public:
    // Absent on success, else the failure's text.
    static QCoro::Task<std::optional<QString>> send(SmtpSettings settings, MailMessage message);
    // The same, blocking (worker threads and tests).
    static std::optional<QString> sendNow(const SmtpSettings &settings, const MailMessage &message);

    // The certificate authorities trusted for the server (a PEM file); empty: the system's.
    static void setCaFile(const QString &path);
    static QString caFile();

    // An address that can stand in a mail header and envelope: one "@", no blanks, brackets
    // or line breaks.
    static bool plausibleAddress(const QString &address);
    // A header text in RFC 2047 form (UTF-8, Base64) so no user text can break a header line.
    static QByteArray encodeHeaderText(const QString &text);
    // The "Date" header's value (RFC 5322): English names, numeric zone offset ("+0800").
    static QByteArray dateHeaderText(const QDateTime &when);
};
