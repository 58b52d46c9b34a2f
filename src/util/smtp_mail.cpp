#include "util/smtp_mail.h"

#include "util/loaded_module.h"
#include "util/smtp_transfer.h"
#include "util/worker.h"

#include <QDateTime>
#include <QLocale>
#include <QMutex>

namespace {
QMutex s_caMutex;
QString s_caFile;
} // namespace

void SmtpMail::setCaFile(const QString &path) {
    QMutexLocker lock(&s_caMutex);
    s_caFile = path;
}

QString SmtpMail::caFile() {
    QMutexLocker lock(&s_caMutex);
    return s_caFile;
}

bool SmtpMail::plausibleAddress(const QString &address) {
    if (address.count(QLatin1Char('@')) != 1 || address.startsWith(QLatin1Char('@')) ||
        address.endsWith(QLatin1Char('@')))
        return false;
    for (const QChar c : address)
        if (c.isSpace() || c < QChar(0x20) || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char(',') ||
            c == QLatin1Char('"') || c == QLatin1Char('(') || c == QLatin1Char(')'))
            return false;
    return true;
}

QByteArray SmtpMail::dateHeaderText(const QDateTime &when) {
    // Zone names are ambiguous ("CST" is read as -06:00 by most mail programs): always the
    // numeric offset.
    const int offset = when.offsetFromUtc() / 60;
    const int a = qAbs(offset);
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(a / 60, 2, 10, QLatin1Char('0'))
                             .arg(a % 60, 2, 10, QLatin1Char('0'));
    return (QLocale::c().toString(when, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toUtf8();
}

QByteArray SmtpMail::encodeHeaderText(const QString &text) {
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

std::optional<QString> SmtpMail::sendNow(const SmtpSettings &settings, const MailMessage &message) {
    if (!plausibleAddress(settings.userName))
        return QStringLiteral("发件人邮箱无效");
    if (!plausibleAddress(message.to))
        return QStringLiteral("收件人邮箱无效");
    if (settings.host.isEmpty() || settings.host.contains(QLatin1Char('/')) || settings.port <= 0 ||
        settings.port > 65535)
        return QStringLiteral("SMTP服务器无效");

    static const SmtpTransfer::Send transfer =
        LoadedModule::function<SmtpTransfer::Send>(SmtpTransfer::kModule, SmtpTransfer::kSend);
    if (!transfer)
        return QStringLiteral("mail module missing");
    QString failure;
    if (transfer(settings, message, &failure))
        return std::nullopt;
    return failure;
}

QCoro::Task<std::optional<QString>> SmtpMail::send(SmtpSettings settings, MailMessage message) {
    // The task first: g++ 12 destroys temporaries of a co_await expression twice.
    QCoro::Task<WorkOutcome<std::optional<QString>>> sending =
        runOnWorker([settings, message] { return sendNow(settings, message); });
    WorkOutcome<std::optional<QString>> sent = co_await std::move(sending);
    std::optional<QString> failure = sent ? *sent : std::optional<QString>(sent.error);
    co_return failure;
}
