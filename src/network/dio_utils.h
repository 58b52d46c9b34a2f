#pragma once
// DioUtils: the single HTTP client of the application. A model names a method, a path below
// the API root, the query and the body, and gets a typed result through a success callback
// or a client or server error through an error callback.
//
// Base URL: the region's API root + a zone folder ("globle_zone/" unless sign-in set
// another) + "v1/". Every HTTP status is an answer. Time-outs (connect and receive): 15 s
// with limitTimeOut on, none with it off and for uploads, 8 s for the speed test, 30 s
// before the first request; each request keeps the values in force when it starts.
//
// Outcomes of requestNetwork: a code present and not negative → onSuccess(data, code);
// otherwise onErr(code, message, data), or without onErr the outcome hook shows the message
// (8000 ms). An unreadable answer is code -1001 with the failure's text. 502 and 504 report a
// fixed message and take the error path with an empty envelope. A transport failure becomes
// a client error (onErr, or the outcome hook for 5000 ms). After a refused token refresh the
// request is dropped: no callback runs and the call completes.
//
// Answers: a redirect is followed only within the request's origin, an answer beyond the
// size limit of the settings is a failure, and so is one whose records would pass its reading
// budget (json/json_error.h), a large answer is decoded on a worker thread, and
// the message a caller gets is bounded in length (see _makeFit).
//
// The client shows nothing itself: what the user should hear of leaves as a RequestOutcome
// through DioUtils::outcomeHook, which the UI installs at start-up.
#include "network/base_entity.h"
#include "network/error_handle.h"
#include "network/http_transport.h"
#include "util/shown_text.h"

#include <QCoroTask>
#include <QDebug>
#include <QString>
#include <functional>
#include <optional>

enum class Method { GET, POST, PUT, PATCH, DELETE, HEAD };

// A request outcome the user should be told of.
struct RequestOutcome {
    enum class Kind {
        refused,     // the service answered with an error and the caller has no error path
        failure,     // no usable answer (network, time-out) and the caller has no error path
        unavailable, // 502
        timedOut,    // 504
    };
    Kind kind = Kind::refused;
    std::optional<qint64> code;
    QString message;
    QString url;
    int durationMs = 4000; // how long a toast of it stays
};

template <class T> using SuccessCallback = std::function<void(const T &data, std::optional<qint64> code)>;
template <class T>
using ErrorCallback =
    std::function<void(std::optional<qint64> code, std::optional<QString> message, const std::optional<T> &data)>;
using UploadErrorCallback = std::function<void(std::optional<qint64> code, std::optional<QString> message)>;
template <class T>
using UploadSuccessCallback =
    std::function<void(const T &data, std::optional<QString> message, std::optional<qint64> code)>;

class DioUtils {
public:
    using Json = nlohmann::ordered_json;

    static DioUtils &instance();
    static QString methodName(Method method);

    template <class T>
    static QCoro::Task<void> requestNetwork(Method method, QString url, std::optional<Json> getParam = std::nullopt,
                                            std::optional<Json> postParam = std::nullopt,
                                            SuccessCallback<T> onSuccess = {}, ErrorCallback<T> onErr = {},
                                            bool limitTimeOut = true);

    // GET-style call with param as the query and no body; the data, or absent on failure
    // (after the toast of requestNetwork without an error callback).
    template <class T>
    static QCoro::Task<std::optional<T>> requestData(Method method, QString url, SuccessCallback<T> callback,
                                                     Json param = Json::object());

    // POST of a multipart form; params is the query. An answer without a code is success.
    template <class T>
    static QCoro::Task<void> uploadFile(MultipartForm form, UploadErrorCallback onErr, UploadSuccessCallback<T> onSuccess,
                                        QString url, Json params = Json::object());

    // Sets query["timestamp"] (replacing one) and returns the signature over query and body.
    static QString getSign(Json &query, const std::optional<Json> &body);

    // GET "sys/login/trade" against the base URL in force: elapsed ms on status 200, else 9999.
    static QCoro::Task<qint64> testServerResponseTime();

    static QString baseUrl();
    static void setBaseUrl(const QString &url);
    static int connectTimeoutMs();
    static int receiveTimeoutMs();

    // Tests: back to the options at creation (base URL of the current region, 30 s).
    static void reset();

    // One request through the interceptors; the time-outs of the shared options are set by
    // the caller. Public for the templates.
    static QCoro::Task<NetOutcome> _request(QString method, QString url, std::optional<Json> body, bool limitTimeOut,
                                            std::optional<Json> query);
    static QCoro::Task<NetOutcome> _postFile(MultipartForm form, QString url, Json query);
    static QCoro::Task<NetOutcome> _send(RequestSpec spec);
    static void _onError(const QString &url, qint64 code, const QString &message);
    // Runs work (the decoding of an answer of `bytes` bytes) on a worker thread when the answer
    // is large, so the window keeps answering; the caller resumes on its own thread. Without
    // wait the work is only handed over (freeing what the caller is done with).
    static QCoro::Task<void> _offThread(qsizetype bytes, std::function<void()> work, bool wait = true);
    // The envelope of an answer body, decoded (off the UI thread when large) and made fit for
    // the caller; see decodeAnswer below.
    template <class T> static QCoro::Task<BaseEntity<T>> _decode(QByteArray body, QString url);
    template <class T> static void _makeFit(BaseEntity<T> &entity, const QString &url);

    // Where outcomes go (the UI's toast); unset: they are only logged.
    static std::function<void(const RequestOutcome &)> outcomeHook;
    static void reportOutcome(RequestOutcome outcome);

private:
    DioUtils();
};

template <class T>
QCoro::Task<void> DioUtils::requestNetwork(Method method, QString url, std::optional<Json> getParam,
                                           std::optional<Json> postParam, SuccessCallback<T> onSuccess,
                                           ErrorCallback<T> onErr, bool limitTimeOut) {
    NetOutcome out = co_await _request(methodName(method), url, std::move(postParam), limitTimeOut, std::move(getParam));
    if (out.kind == NetOutcome::Kind::dropped)
        co_return;
    if (out.kind == NetOutcome::Kind::failure) {
        const NetError e = ExceptionHandle::handleException(out.failure);
        if (onErr)
            onErr(e.code, e.message, std::nullopt);
        else
            _onError(url, e.code, e.message);
        co_return;
    }
    const bool gateway = out.status == 502 || out.status == 504;
    // After 502 and 504 the fixed message was reported; an empty envelope takes the error path.
    BaseEntity<T> entity;
    const qsizetype bytes = out.body.size();
    if (gateway) // (no co_await inside ?: — GCC 12 destroys such temporaries twice)
        entity = BaseEntity<T>::decode(QByteArrayView("{}"));
    else // the bytes handed over: the reader lets them go once parsed
        entity = co_await _decode<T>(std::move(out.body), url);
    // The records of a large answer are freed on a worker as well, once the callbacks are done.
    struct Release {
        BaseEntity<T> &entity;
        qsizetype bytes;
        ~Release() {
            auto held = std::make_shared<BaseEntity<T>>(std::move(entity));
            _offThread(bytes, [held]() mutable { held.reset(); }, false);
        }
    } release{entity, bytes};
    if (entity.isSuccess()) {
        if (onSuccess && entity.data)
            onSuccess(*entity.data, entity.code); // by reference: a long list is not copied
        else if (onSuccess)
            onSuccess(T{}, entity.code);
    } else if (onErr) {
        onErr(entity.code, entity.message, entity.data);
    } else if (entity.message) {
        reportOutcome({RequestOutcome::Kind::refused, entity.code, *entity.message, url, 8000});
    } else if (!gateway) {
        // Neither code nor message: nothing the caller can use, and the user hears of it.
        reportOutcome({RequestOutcome::Kind::refused, entity.code,
                       ExceptionHandle::errorMap().value(ExceptionHandle::parseError).message, url, 8000});
    }
}

// An answer as the caller sees it:
// - one that could not be read carries the table's message, its parser's text goes to the log;
// - a success whose "data" was sent but reads to nothing usable (a list where a record was
//   due) takes the error path as unreadable, so what the caller shows stays as it was;
// - the message is cut to a length a widget can lay out.
template <class T> void DioUtils::_makeFit(BaseEntity<T> &entity, const QString &url) {
    const auto unreadable = [&entity, &url](const QString &detail) {
        qDebug("request %s: answer not readable: %s", qPrintable(url), qPrintable(detail.left(500)));
        entity.code = ExceptionHandle::parseError;
        entity.message = ExceptionHandle::errorMap().value(ExceptionHandle::parseError).message;
    };
    if (entity.overBudget) {
        qDebug("request %s: answer not read: %s", qPrintable(url), qPrintable(entity.message.value_or(QString()).left(500)));
        const NetError e = ExceptionHandle::handleCause(ErrorCause::tooMuchData);
        entity.code = e.code;
        entity.message = e.message;
        return;
    }
    if (entity.unreadable) {
        unreadable(entity.message.value_or(QString()));
        return;
    }
    if constexpr (requires(const T &t) { t.data.has_value(); }) {
        // A success without its record: what the reader saw under "data" decides.
        if (entity.isSuccess() && !(entity.data && entity.data->data)) {
            const QLatin1String kind(entity.dataKind ? entity.dataKind : "");
            // An empty list stands for "no record" as often as null does.
            const bool nothing = !entity.dataKind || kind == QLatin1String("null") ||
                                 (kind == QLatin1String("array") && entity.dataEmpty);
            if (!nothing) {
                unreadable(QStringLiteral("\"data\" is a %1 that reads to nothing").arg(kind));
                return;
            }
        }
    }
    entity.message = shownText(entity.message);
}

template <class T> QCoro::Task<BaseEntity<T>> DioUtils::_decode(QByteArray body, QString url) {
    BaseEntity<T> entity;
    // Only the reading runs on the worker: the messages are made after it, on this thread,
    // which owns the language tables. Named first: g++ 12 destroys a lambda built inside a
    // co_await expression twice.
    const qsizetype bytes = body.size();
    std::function<void()> read = [&entity, &body] {
        entity = BaseEntity<T>::decode(std::move(body));
        // The parsed tree is not handed on: it goes here rather than on the caller's thread.
        entity.rawMap.reset();
    };
    co_await _offThread(bytes, std::move(read));
    _makeFit(entity, url);
    co_return entity;
}

template <class T>
QCoro::Task<std::optional<T>> DioUtils::requestData(Method method, QString url, SuccessCallback<T> callback, Json param) {
    std::optional<T> result;
    SuccessCallback<T> inner = [&result, callback](const T &data, std::optional<qint64> code) {
        result = data;
        if (callback)
            callback(data, code);
    };
    const ErrorCallback<T> noErr; // (named: g++ 12 destroys a braced temporary of a co_await expression twice)
    co_await requestNetwork<T>(method, url, std::move(param), std::nullopt, inner, noErr, true);
    co_return result;
}

template <class T>
QCoro::Task<void> DioUtils::uploadFile(MultipartForm form, UploadErrorCallback onErr, UploadSuccessCallback<T> onSuccess,
                                       QString url, Json params) {
    const NetOutcome out = co_await _postFile(std::move(form), url, std::move(params));
    if (out.kind == NetOutcome::Kind::dropped)
        co_return;
    if (out.kind == NetOutcome::Kind::failure) {
        const NetError e = ExceptionHandle::handleException(out.failure);
        _onError(url, e.code, e.message);
        co_return;
    }
    const BaseEntity<T> entity = co_await _decode<T>(out.body, url);
    if (entity.code.value_or(0) < 0) {
        if (onErr)
            onErr(entity.code, entity.message);
    } else if (onSuccess) {
        onSuccess(entity.data ? *entity.data : T{}, entity.message, entity.code);
    }
}
