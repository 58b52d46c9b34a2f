#include "network/dio_utils.h"

#include "network/intercept.h"
#include "network/json_writer.h"
#include "util/language.h"
#include "util/server_area.h"
#include "util/service_config.h"
#include "util/worker.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <algorithm>

namespace {
constexpr int kLimitedTimeoutMs = 15000;
constexpr int kSpeedTestTimeoutMs = 8000;
constexpr int kInitialTimeoutMs = 30000;

// Counts the request coroutines alive, so tests can tell that none was left waiting.
struct InFlight {
    InFlight() { ++HttpTransport::inFlight(); }
    ~InFlight() { --HttpTransport::inFlight(); }
    InFlight(const InFlight &) = delete;
    InFlight &operator=(const InFlight &) = delete;
};

QString absoluteUrl(const QString &base, const QString &url) {
    if (url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://")))
        return url;
    return base + url;
}

void setTimeouts(int ms) {
    auto &o = HttpTransport::baseOptions();
    o.connectTimeoutMs = ms;
    o.receiveTimeoutMs = ms;
}
} // namespace

DioUtils::DioUtils() {
    auto &o = HttpTransport::baseOptions();
    o.baseUrl = ServerArea::currArea().baseUrl();
    o.connectTimeoutMs = kInitialTimeoutMs;
    o.receiveTimeoutMs = kInitialTimeoutMs;
}

DioUtils &DioUtils::instance() {
    static DioUtils *single = new DioUtils(); // lives until the process ends
    return *single;
}

QString DioUtils::methodName(Method method) {
    switch (method) {
    case Method::GET: return QStringLiteral("GET");
    case Method::POST: return QStringLiteral("POST");
    case Method::PUT: return QStringLiteral("PUT");
    case Method::PATCH: return QStringLiteral("PATCH");
    case Method::DELETE: return QStringLiteral("DELETE");
    case Method::HEAD: return QStringLiteral("HEAD");
    }
    return QStringLiteral("GET");
}

QString DioUtils::getSign(Json &query, const std::optional<Json> &body) {
    if (!query.is_object())
        query = Json::object();
    query["timestamp"] = std::to_string(HttpTransport::nowMs());
    std::vector<std::string> texts;
    for (auto it = query.begin(); it != query.end(); ++it)
        texts.push_back(it.key() + JsonWriter::valueTextUtf8(it.value()));
    if (body && body->is_object()) {
        for (auto it = body->begin(); it != body->end(); ++it)
            texts.push_back(it.key() + (it.value().is_null() ? std::string("\"\"") : JsonWriter::write(it.value())));
    }
    // Plain text order: UTF-16 code unit by code unit.
    std::sort(texts.begin(), texts.end(), JsonWriter::lessUtf16);
    QCryptographicHash md5(QCryptographicHash::Md5);
    for (const auto &t : texts)
        md5.addData(QByteArrayView(t.data(), qsizetype(t.size())));
    md5.addData(ServiceConfig::signKey().toUtf8());
    return QString::fromLatin1(md5.result().toHex().toUpper());
}

QString DioUtils::baseUrl() {
    instance();
    return HttpTransport::baseOptions().baseUrl;
}

void DioUtils::setBaseUrl(const QString &url) {
    instance();
    HttpTransport::baseOptions().baseUrl = url;
}

int DioUtils::connectTimeoutMs() {
    instance();
    return HttpTransport::baseOptions().connectTimeoutMs;
}

int DioUtils::receiveTimeoutMs() {
    instance();
    return HttpTransport::baseOptions().receiveTimeoutMs;
}

void DioUtils::reset() {
    instance();
    auto &o = HttpTransport::baseOptions();
    o.baseUrl = ServerArea::currArea().baseUrl();
    o.connectTimeoutMs = kInitialTimeoutMs;
    o.receiveTimeoutMs = kInitialTimeoutMs;
}

void DioUtils::_onError(const QString &url, qint64 code, const QString &message) {
    qDebug("request %s failed: %lld", qPrintable(url), static_cast<long long>(code));
    reportOutcome({RequestOutcome::Kind::failure, code, message, url, 5000});
}

QCoro::Task<void> DioUtils::_offThread(qsizetype bytes, std::function<void()> work, bool wait) {
    // Small answers decode in less time than the hand-over to a worker takes.
    constexpr qsizetype kOffThreadBytes = 64 * 1024;
    if (bytes < kOffThreadBytes) {
        work();
        co_return;
    }
    if (!wait) {
        handToWorker(std::move(work));
        co_return;
    }
    QCoro::Task<WorkOutcome<void>> done = runOnWorker(std::move(work));
    co_await std::move(done);
}

std::function<void(const RequestOutcome &)> DioUtils::outcomeHook;

void DioUtils::reportOutcome(RequestOutcome outcome) {
    outcome.message = shownText(outcome.message);
    if (outcomeHook)
        outcomeHook(outcome);
    else
        qDebug("request %s: %s", qPrintable(outcome.url), qPrintable(outcome.message.left(200)));
}

QCoro::Task<NetOutcome> DioUtils::_send(RequestSpec spec) {
    InFlight alive;
    if (TokenInterceptor::dropsNewRequests())
        co_return TokenInterceptor::droppedOutcome();
    // The options in force now belong to this request, whatever later requests set.
    const BaseOptions opts = HttpTransport::baseOptions();
    spec.url = absoluteUrl(opts.baseUrl, spec.url);
    spec.epoch = TokenInterceptor::sessionEpoch();
    AuthInterceptor::onRequest(spec);
    NetOutcome first = co_await HttpTransport::send(HttpTransport::mainClient(), spec, opts.connectTimeoutMs,
                                                    opts.receiveTimeoutMs);
    NetOutcome out = co_await TokenInterceptor::onResponse(std::move(spec), std::move(first));
    co_return out;
}

QCoro::Task<NetOutcome> DioUtils::_request(QString method, QString url, std::optional<Json> body, bool limitTimeOut,
                                           std::optional<Json> query) {
    instance();
    setTimeouts(limitTimeOut ? kLimitedTimeoutMs : 0);
    RequestSpec spec;
    spec.method = method;
    spec.url = url;
    if (query && query->is_object())
        spec.query = std::move(*query);
    spec.body = std::move(body);
    NetOutcome out = co_await _send(std::move(spec));
    if (out.kind == NetOutcome::Kind::failure)
        qDebug("request %s %s: no answer (%s)", qPrintable(method), qPrintable(url),
               qPrintable(ExceptionHandle::handleException(out.failure).message));
    if (out.kind == NetOutcome::Kind::answer && out.status == 502)
        reportOutcome({RequestOutcome::Kind::unavailable, 502, tt(QStringLiteral("服务器不可用或网络连接失败！")), url});
    else if (out.kind == NetOutcome::Kind::answer && out.status == 504)
        reportOutcome({RequestOutcome::Kind::timedOut, 504, tt(QStringLiteral("连接超时！请返回重试")), url});
    co_return out;
}

QCoro::Task<NetOutcome> DioUtils::_postFile(MultipartForm form, QString url, Json query) {
    instance();
    setTimeouts(0);
    RequestSpec spec;
    spec.method = QStringLiteral("POST");
    spec.url = url;
    if (query.is_object())
        spec.query = std::move(query);
    spec.form = std::move(form);
    NetOutcome out = co_await _send(std::move(spec));
    if (out.kind == NetOutcome::Kind::failure)
        qDebug("upload %s: no answer", qPrintable(url));
    co_return out;
}

QCoro::Task<qint64> DioUtils::testServerResponseTime() {
    instance();
    setTimeouts(kSpeedTestTimeoutMs);
    QElapsedTimer watch;
    watch.start();
    RequestSpec spec;
    spec.method = QStringLiteral("GET");
    spec.url = QStringLiteral("sys/login/trade");
    const NetOutcome out = co_await _send(std::move(spec));
    if (out.kind == NetOutcome::Kind::answer && out.status == 200)
        co_return watch.elapsed();
    co_return 9999;
}
