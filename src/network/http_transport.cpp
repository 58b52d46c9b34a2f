#include "network/http_transport.h"

#include "json/json_answer.h"
#include "network/json_writer.h"
#include "util/service_config.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {
// The body of a request that must not reach the service twice (POST, PATCH): the network client
// sends a request again on its own when the connection closes before the answer, and a bill
// sent twice is stored twice. It is read once: a send again ends the request as a closed
// connection, and so does a 307 or 308 redirect (one that would carry the body again; the
// others turn the request into a GET without it).
class OneShotBody : public QIODevice {
public:
    explicit OneShotBody(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    bool reset() override { return m_read == 0 && QIODevice::reset(); }
    bool seek(qint64 to) override { return to == 0 && m_read == 0 && QIODevice::seek(0); }

protected:
    qint64 readData(char *out, qint64 max) override {
        const qint64 n = std::min<qint64>(max, m_bytes.size() - m_read);
        if (n <= 0)
            return 0;
        std::memcpy(out, m_bytes.constData() + m_read, std::size_t(n));
        m_read += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_read = 0;
};


// The reply's body with zeroed room after its bytes, so the answer reader parses it in place
// instead of copying the whole text first (kJsonAnswerRoom).
QByteArray bodyOf(QNetworkReply *reply) {
    const qint64 available = std::max<qint64>(reply->bytesAvailable(), 0);
    QByteArray body(qsizetype(available) + kJsonAnswerRoom, Qt::Uninitialized);
    const qint64 got = std::max<qint64>(available > 0 ? reply->read(body.data(), available) : 0, 0);
    std::memset(body.data() + got, 0, std::size_t(kJsonAnswerRoom));
    body.resize(qsizetype(got)); // shrinking keeps the allocation
    if (reply->bytesAvailable() > 0)
        body += reply->readAll();
    return body;
}

struct State {
    QPointer<QNetworkAccessManager> main;
    QPointer<QNetworkAccessManager> refresh;
    BaseOptions options;
    std::function<qint64()> clock;
    double scale = 1.0;
    int inFlight = 0;
};

State &state() {
    static State s;
    return s;
}

void closeAppClients() {
    if (QCoreApplication *app = QCoreApplication::instance())
        qDeleteAll(app->findChildren<QNetworkAccessManager *>(Qt::FindDirectChildrenOnly));
}

QNetworkAccessManager *makeClient() {
    auto *m = HttpTransport::newAppClient();
    // Each redirect is checked by send(): only one within the request's own origin is
    // followed, so the bearer token never reaches another host. TLS errors are never ignored
    // (no handler of sslErrors calls ignoreSslErrors).
    m->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    return m;
}

QHttpMultiPart *buildForm(const MultipartForm &form, QString *error) {
    auto multi = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const auto &p : form.parts) {
        QHttpPart part;
        QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(p.name);
        if (p.isFile) {
            QString fileName = p.fileName;
            if (fileName.isEmpty())
                fileName = QFileInfo(p.filePath).fileName();
            disposition += QStringLiteral("; filename=\"%1\"").arg(fileName);
            part.setHeader(QNetworkRequest::ContentTypeHeader,
                           p.contentType.isEmpty() ? QByteArray("application/octet-stream") : p.contentType);
            part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
            if (!p.filePath.isEmpty()) {
                auto *file = new QFile(p.filePath, multi.get());
                if (!file->open(QIODevice::ReadOnly)) {
                    *error = QStringLiteral("cannot read %1").arg(QFileInfo(p.filePath).fileName());
                    return nullptr;
                }
                part.setBodyDevice(file);
            } else {
                part.setBody(p.data);
            }
        } else {
            part.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
            part.setBody(p.value.toUtf8());
        }
        multi->append(part);
    }
    return multi.release();
}
} // namespace

void MultipartForm::addField(const QString &name, const QString &value) {
    MultipartPart p;
    p.name = name;
    p.value = value;
    parts.append(p);
}

void MultipartForm::addFile(const QString &name, const QString &filePath, const QString &fileName) {
    MultipartPart p;
    p.name = name;
    p.filePath = filePath;
    p.fileName = fileName;
    p.isFile = true;
    parts.append(p);
}

void MultipartForm::addBytes(const QString &name, const QByteArray &data, const QString &fileName,
                             const QByteArray &contentType) {
    MultipartPart p;
    p.name = name;
    p.data = data;
    p.fileName = fileName;
    p.contentType = contentType;
    p.isFile = true;
    parts.append(p);
}

void RequestSpec::setHeader(const QByteArray &name, const QByteArray &value) {
    for (auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
            h.second = value;
            return;
        }
    }
    headers.append({name, value});
}

QNetworkAccessManager *HttpTransport::newAppClient() {
    // Post routines run first in the application's destructor, before it stops being the
    // instance; a client deleted there ends its thread in time.
    QCoreApplication *app = QCoreApplication::instance();
    static QPointer<QCoreApplication> closedBy;
    if (closedBy != app) {
        qAddPostRoutine(closeAppClients);
        closedBy = app;
    }
    return new QNetworkAccessManager(app);
}

QNetworkAccessManager *HttpTransport::mainClient() {
    auto &s = state();
    if (!s.main)
        s.main = makeClient();
    return s.main;
}

QNetworkAccessManager *HttpTransport::refreshClient() {
    auto &s = state();
    if (!s.refresh)
        s.refresh = makeClient();
    return s.refresh;
}

BaseOptions &HttpTransport::baseOptions() { return state().options; }

qint64 HttpTransport::nowMs() {
    const auto &c = state().clock;
    return c ? c() : QDateTime::currentMSecsSinceEpoch();
}

void HttpTransport::setClock(std::function<qint64()> clock) { state().clock = std::move(clock); }

void HttpTransport::setTimeScale(double scale) { state().scale = scale > 0 ? scale : 1.0; }

int HttpTransport::scaled(int ms) {
    if (ms <= 0)
        return 0;
    return qMax(1, int(ms * state().scale));
}

int &HttpTransport::inFlight() { return state().inFlight; }

bool HttpTransport::sameOrigin(const QUrl &a, const QUrl &b) {
    const auto defaultPort = [](const QUrl &u) { return u.scheme() == QLatin1String("https") ? 443 : 80; };
    return a.isValid() && b.isValid() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

QByteArray HttpTransport::encodeQuery(const Json &query) {
    QByteArray out;
    if (!query.is_object())
        return out;
    for (auto it = query.begin(); it != query.end(); ++it) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(QString::fromStdString(it.key()));
        out += '=';
        out += QUrl::toPercentEncoding(JsonWriter::valueText(it.value()));
    }
    return out;
}

QCoro::Task<NetOutcome> HttpTransport::send(QNetworkAccessManager *client, RequestSpec spec, int connectTimeoutMs,
                                            int receiveTimeoutMs) {
    QUrl url(spec.url);
    const QByteArray query = encodeQuery(spec.query);
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    NetOutcome out;
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty()) {
        out.failure = NetFailure{DioErrorType::unknown, ErrorCause::other, QStringLiteral("invalid address")};
        co_return out;
    }
    QNetworkRequest request(url);
    for (const auto &[k, v] : spec.headers)
        request.setRawHeader(k, v);
    const QByteArray verb = spec.method.toLatin1();

    QNetworkReply *reply = nullptr;
    if (spec.form) {
        QString error;
        QHttpMultiPart *multi = buildForm(*spec.form, &error);
        if (!multi) {
            out.failure = NetFailure{DioErrorType::unknown, ErrorCause::other, error};
            co_return out;
        }
        reply = client->sendCustomRequest(request, verb, multi);
        multi->setParent(reply);
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (verb == "HEAD")
            reply = client->head(request);
        else if (spec.body && (verb == "POST" || verb == "PATCH")) {
            auto *body = new OneShotBody(JsonWriter::bytes(*spec.body));
            reply = client->sendCustomRequest(request, verb, body);
            body->setParent(reply);
        } else if (spec.body)
            reply = client->sendCustomRequest(request, verb, JsonWriter::bytes(*spec.body));
        else
            reply = client->sendCustomRequest(request, verb);
    }
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) { r->deleteLater(); });

    // Why the client itself ended the exchange, when it did.
    auto stopped = std::make_shared<std::optional<NetFailure>>();
    auto stop = [reply, stopped](NetFailure why) {
        if (!*stopped)
            *stopped = std::move(why);
        reply->abort();
    };
    // A redirect is followed only within the origin the request was sent to.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, url, stop](const QUrl &to) {
        if (sameOrigin(url.resolved(to), url)) {
            Q_EMIT reply->redirectAllowed();
            return;
        }
        qDebug("request redirected away from its origin; not followed");
        stop(NetFailure{DioErrorType::unknown, ErrorCause::foreignRedirect, QStringLiteral("redirect to another origin")});
    });
    // An answer beyond the limit of the settings is not read to its end.
    const qint64 maxBytes = ServiceConfig::maxAnswerBytes();
    const auto tooLarge = [stop] {
        stop(NetFailure{DioErrorType::unknown, ErrorCause::tooLarge, QStringLiteral("answer too large")});
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, maxBytes, tooLarge] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > maxBytes)
            tooLarge();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, maxBytes, tooLarge] {
        if (reply->bytesAvailable() > maxBytes)
            tooLarge();
    });

    // Connect: until the request is on its way. Receive: from then on, until the answer and
    // between its parts.
    const int connectMs = scaled(connectTimeoutMs);
    const int receiveMs = scaled(receiveTimeoutMs);
    auto *connectTimer = new QTimer(reply);
    auto *receiveTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    receiveTimer->setSingleShot(true);
    QObject::connect(connectTimer, &QTimer::timeout, reply,
                     [stop] { stop(NetFailure{DioErrorType::connectionTimeout, ErrorCause::none, QString()}); });
    QObject::connect(receiveTimer, &QTimer::timeout, reply,
                     [stop] { stop(NetFailure{DioErrorType::receiveTimeout, ErrorCause::none, QString()}); });
    auto connected = [connectTimer] { connectTimer->stop(); };
    auto restartReceive = [connectTimer, receiveTimer, receiveMs] {
        connectTimer->stop();
        if (receiveMs > 0)
            receiveTimer->start(receiveMs);
    };
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply, [connected](qint64 sent, qint64) {
        if (sent > 0)
            connected();
    });
    QObject::connect(reply, &QNetworkReply::requestSent, reply, restartReceive);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, restartReceive);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, restartReceive);
    QObject::connect(reply, &QNetworkReply::finished, reply, [connectTimer, receiveTimer] {
        connectTimer->stop();
        receiveTimer->stop();
    });
    if (connectMs > 0)
        connectTimer->start(connectMs);

    if (!reply->isFinished())
        co_await reply;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (*stopped) {
        out.failure = **stopped;
    } else if (status.isValid() && status.toInt() > 0) {
        out.kind = NetOutcome::Kind::answer;
        out.status = status.toInt();
        out.body = bodyOf(reply);
    } else {
        out.failure = ExceptionHandle::failureOf(reply->error(), reply->errorString());
    }
    co_return out;
}
