#pragma once
// Beneath DioUtils: the two platform clients (main and refresh), the shared base options,
// one exchange with its own connect and receive timers, and the clock. Qt only has an
// inactivity time-out, and the callers must tell a connect time-out from a receive one.
#include "network/error_handle.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

class QNetworkAccessManager;
class QUrl;

// One part of a multipart form: a text field, or a file given by path or by bytes.
struct MultipartPart {
    QString name;
    QString value;    // a text field
    QString filePath; // a file read when the form is sent
    QByteArray data;  // or the file's bytes
    QString fileName; // file name sent; defaults to the path's name
    QByteArray contentType;
    bool isFile = false;
};

struct MultipartForm {
    QList<MultipartPart> parts;
    void addField(const QString &name, const QString &value);
    void addFile(const QString &name, const QString &filePath, const QString &fileName = QString());
    void addBytes(const QString &name, const QByteArray &data, const QString &fileName,
                  const QByteArray &contentType = "application/octet-stream");
};

// The options that every request copies when it starts. Time-outs in ms, 0 for none.
struct BaseOptions {
    QString baseUrl;
    int connectTimeoutMs = 30000;
    int receiveTimeoutMs = 30000;
};

// One request as it goes out: the interceptors sign it and add the token.
struct RequestSpec {
    QString method;                // "GET", "POST", ...
    QString url;                   // absolute, without the query
    nlohmann::ordered_json query = nlohmann::ordered_json::object();
    std::optional<nlohmann::ordered_json> body; // a map or list sent as JSON
    std::optional<MultipartForm> form;          // or a multipart form
    QList<QPair<QByteArray, QByteArray>> headers;
    int epoch = 0; // the sign-in session the request was started in
    bool toApi = false; // signed for the firm service's origin (AuthInterceptor), so it may carry the token

    void setHeader(const QByteArray &name, const QByteArray &value);
};

// What came back: an answer with any status, a transport failure, or nothing at all (the
// request was dropped after a refused token refresh; no callback may run).
struct NetOutcome {
    enum class Kind { answer, failure, dropped };
    Kind kind = Kind::failure;
    int status = 0;
    QByteArray body;
    NetFailure failure;
};

class HttpTransport {
public:
    using Json = nlohmann::ordered_json;

    static QNetworkAccessManager *mainClient();
    // A client owned by the application. Each runs its own network thread; all of them are
    // closed as the application goes, while it still exists, since a thread still handling
    // a socket then would reach an application half gone.
    static QNetworkAccessManager *newAppClient();
    // The second client, without the application's interceptors: refresh and repeat.
    static QNetworkAccessManager *refreshClient();
    static BaseOptions &baseOptions();

    // Sends one request with the given time-outs (0: none). Never throws.
    static QCoro::Task<NetOutcome> send(QNetworkAccessManager *client, RequestSpec spec, int connectTimeoutMs,
                                        int receiveTimeoutMs);
    // The query as sent in the address: each value's text form, percent-encoded.
    static QByteArray encodeQuery(const Json &query);

    // Milliseconds since the epoch (tests fix it).
    static qint64 nowMs();
    static void setClock(std::function<qint64()> clock);
    // Every time-out is multiplied by this (tests shorten 15 s to a few ms).
    static void setTimeScale(double scale);
    static int scaled(int ms);
    // Requests whose coroutine is still alive.
    static int &inFlight();
    // Same scheme, host and port (a port left out is the scheme's own).
    static bool sameOrigin(const QUrl &a, const QUrl &b);
};
