#include "util/smtp_mail.h"

#include <QCoroFuture>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QUuid>
#include <QtConcurrent>

#include <curl/curl.h>

namespace {
QMutex s_caMutex;
QString s_caFile;

struct CurlHandles {
    CURL *curl = nullptr;
    curl_mime *mime = nullptr;
    curl_slist *headers = nullptr;
    curl_slist *recipients = nullptr;
    ~CurlHandles() {
        if (mime)
            curl_mime_free(mime);
        curl_slist_free_all(headers);
        curl_slist_free_all(recipients);
        if (curl)
            curl_easy_cleanup(curl);
    }
};

const bool s_curlInit = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
}();

QByteArray addressPart(const QString &address) { return "<" + address.toUtf8() + ">"; }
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

    CurlHandles h;
    h.curl = curl_easy_init();
    if (!h.curl)
        return QStringLiteral("curl init failed");
    CURL *c = h.curl;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const QByteArray url = "smtps://" + settings.host.toUtf8() + ":" + QByteArray::number(settings.port);
    const QByteArray user = settings.userName.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray from = addressPart(settings.userName);
    const QByteArray ca = caFile().toLocal8Bit();
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!ca.isEmpty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca.constData());
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 20L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT, 300L);
    // Never print the conversation: it carries the credentials.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 0L);

    h.recipients = curl_slist_append(h.recipients, addressPart(message.to).constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, h.recipients);

    const QByteArray fromHeader =
        "From: " + (settings.senderName.isEmpty() ? QByteArray() : encodeHeaderText(settings.senderName) + " ") + from;
    const QByteArray toHeader = "To: " + addressPart(message.to);
    const QByteArray subjectHeader = "Subject: " + encodeHeaderText(message.subject);
    const QByteArray dateHeader = "Date: " + dateHeaderText(QDateTime::currentDateTime());
    const QByteArray idHeader = "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + "@" +
                                settings.userName.section(QLatin1Char('@'), 1).toUtf8() + ">";
    for (const QByteArray *line : {&fromHeader, &toHeader, &subjectHeader, &dateHeader, &idHeader})
        h.headers = curl_slist_append(h.headers, line->constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, h.headers);

    h.mime = curl_mime_init(c);
    const QByteArray body = message.text.toUtf8();
    curl_mimepart *text = curl_mime_addpart(h.mime);
    curl_mime_data(text, body.constData(), size_t(body.size()));
    curl_mime_type(text, "text/plain; charset=UTF-8");
    QList<QByteArray> keep;
    for (const QString &path : message.attachments) {
        if (!QFileInfo(path).isFile())
            return QStringLiteral("附件不存在: ") + QFileInfo(path).fileName();
        keep << QFile::encodeName(path) << QFileInfo(path).fileName().toUtf8();
        curl_mimepart *part = curl_mime_addpart(h.mime);
        curl_mime_filedata(part, keep[keep.size() - 2].constData());
        curl_mime_filename(part, keep.last().constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, h.mime);

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK)
        return std::nullopt;
    QString text2 = QString::fromUtf8(curl_easy_strerror(rc));
    if (errorBuffer[0])
        text2 += QStringLiteral(": ") + QString::fromUtf8(errorBuffer).trimmed();
    return text2;
}

QCoro::Task<std::optional<QString>> SmtpMail::send(SmtpSettings settings, MailMessage message) {
    // The future first: g++ 12 destroys temporaries of a co_await expression twice.
    QFuture<std::optional<QString>> future =
        QtConcurrent::run([settings, message] { return sendNow(settings, message); });
    co_return co_await future;
}
