#pragma once
// Client errors: failures below the level of answers become a negative code with a fixed,
// translated message from one table, so callers see them through the same error callback as
// the service's own codes.
//
// Qt network errors, their transport kind and the cause beneath it (first the kind decides; a
// kind whose code is 0 leaves it to the cause):
//   ConnectionRefused, RemoteHostClosed, HostNotFound,
//   TemporaryNetworkFailure, NetworkSessionFailed,
//   ProxyConnectionRefused, ProxyConnectionClosed, ProxyNotFound,
//   ContentReSend (closed before the answer; not sent twice)        connection error      -1003
//   Timeout, ProxyTimeout                                           connection time-out   -1004
//   OperationCanceled                                               cancelled             -1007
//   SslHandshakeFailed                                              bad certificate, other  -9999
//   TooManyRedirects, InsecureRedirect, ProxyAuthenticationRequired,
//   ProtocolUnknown, ProtocolInvalidOperation, ProtocolFailure      unknown, HTTP protocol  -1003
//   UnknownNetwork, UnknownProxy                                    unknown, socket         -1002
//   BackgroundRequestNotAllowed                                     unknown, other          -9999
//   content (201-299) and server (401-499) errors                   bad response, none      -9999
// The HTTP client accepts every status as an answer, so a reply that carries an HTTP status
// never comes here. It knows which of its own time-outs fired (connect, send, receive) and
// reports that kind rather than OperationCanceled.
#include <QHash>
#include <QString>
#include <QtNetwork/QNetworkReply>
#include <optional>

struct NetError {
    qint64 code = 0;
    QString message;
};

// The kinds of transport failure of the HTTP client.
enum class DioErrorType { connectionTimeout, sendTimeout, receiveTimeout, badCertificate, badResponse, cancel,
                          connectionError, unknown };

// The client code of a kind; 0 means the underlying cause decides.
qint64 errorCode(DioErrorType type);

// What lies beneath a failure.
enum class ErrorCause {
    none,         // no underlying error
    format,       // a text that could not be parsed
    httpProtocol, // an HTTP protocol error of the network layer
    socket,       // the connection failed at socket level
    other,
    // Refusals of the client itself, each with a message of its own:
    foreignRedirect, // a redirect away from the API origin (-1003)
    tooLarge,        // an answer beyond the size limit of the settings (-1001)
    tooMuchData,     // an answer whose records would pass its reading budget (-1001)
};

struct NetFailure {
    std::optional<DioErrorType> type; // absent: not a transport failure of the HTTP client
    ErrorCause cause = ErrorCause::none;
    QString detail; // for the log only
};

class ExceptionHandle {
public:
    static constexpr qint64 success = 0;
    static constexpr qint64 netError = -1000;
    static constexpr qint64 parseError = -1001;
    static constexpr qint64 socketError = -1002;
    static constexpr qint64 httpError = -1003;
    static constexpr qint64 connectTimeoutError = -1004;
    static constexpr qint64 sendTimeoutError = -1005;
    static constexpr qint64 receiveTimeoutError = -1006;
    static constexpr qint64 cancelError = -1007;
    static constexpr qint64 unknownError = -9999;

    // Always an entry of the table; never fails.
    static NetError handleException(const NetFailure &failure);
    // The cause alone: format -1001, HTTP protocol -1003, socket -1002, anything else -9999;
    // a foreign redirect -1003, an answer too large and one that builds too much -1001, with
    // their own messages.
    static NetError handleCause(ErrorCause cause);

    // The Qt network error as a transport failure (table above).
    static NetFailure failureOf(QNetworkReply::NetworkError error, const QString &detail = {});
    static NetError fromNetworkError(QNetworkReply::NetworkError error) { return handleException(failureOf(error)); }

    // Whether an ended request leaves open what the service did with it: no answer came (the
    // connection closed, a time-out), the answer could not be read, or a gateway answered in
    // the service's place (502 and 504 carry no code). A refusal of the service has its own code.
    static bool outcomeUnknown(std::optional<qint64> code);

    // The table, built on first use: its texts stay in the language current at that moment.
    static const QHash<qint64, NetError> &errorMap();
};
