// A mail's transfer over SMTP with libcurl, a module of its own (util/smtp_transfer.h): libcurl
// and the libraries it pulls in are loaded with the first mail sent, not at each start.
#include "util/smtp_transfer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <type_traits>

#include <curl/curl.h>

namespace {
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

extern "C" Q_DECL_EXPORT bool erpSmtpTransfer(const SmtpSettings &settings, const MailMessage &message,
                                              QString *failure) {
    const auto fail = [failure](const QString &text) {
        if (failure)
            *failure = text;
        return false;
    };
    CurlHandles h;
    h.curl = curl_easy_init();
    if (!h.curl)
        return fail(QStringLiteral("curl init failed"));
    CURL *c = h.curl;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const QByteArray url = "smtps://" + settings.host.toUtf8() + ":" + QByteArray::number(settings.port);
    const QByteArray user = settings.userName.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray from = addressPart(settings.userName);
    const QByteArray ca = SmtpMail::caFile().toLocal8Bit();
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
        "From: " +
        (settings.senderName.isEmpty() ? QByteArray() : SmtpMail::encodeHeaderText(settings.senderName) + " ") + from;
    const QByteArray toHeader = "To: " + addressPart(message.to);
    const QByteArray subjectHeader = "Subject: " + SmtpMail::encodeHeaderText(message.subject);
    const QByteArray dateHeader = "Date: " + SmtpMail::dateHeaderText(QDateTime::currentDateTime());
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
            return fail(QStringLiteral("附件不存在: ") + QFileInfo(path).fileName());
        keep << QFile::encodeName(path) << QFileInfo(path).fileName().toUtf8();
        curl_mimepart *part = curl_mime_addpart(h.mime);
        curl_mime_filedata(part, keep[keep.size() - 2].constData());
        curl_mime_filename(part, keep.last().constData());
        curl_mime_encoder(part, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, h.mime);

    const CURLcode rc = curl_easy_perform(c);
    if (rc == CURLE_OK)
        return true;
    QString text2 = QString::fromUtf8(curl_easy_strerror(rc));
    if (errorBuffer[0])
        text2 += QStringLiteral(": ") + QString::fromUtf8(errorBuffer).trimmed();
    return fail(text2);
}

static_assert(std::is_same_v<decltype(&erpSmtpTransfer), SmtpTransfer::Send>);
