#pragma once
// The stand-in firm service: a loopback HTTP server that checks every request the way the
// real service does (time stamp, signature, bearer token, AES sign-in), answers from the
// JSON fixtures in standin/fixtures/ and an in-memory store, records every request, and can
// be told to fail. See standin/README.md for the fixture format.
#include "standin_protocol.h"
#include "standin_store.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <functional>
#include <list>
#include <memory>
#include <nlohmann/json.hpp>

class QHttpServerResponder;
class QTcpSocket;
class QTimer;

namespace standin {

struct Config {
    // The keys the service shares with its clients (the client's built-in defaults).
    QString signKey = QStringLiteral("Qn7sK2pX9vLm4TbR");
    QString aesKey = QStringLiteral("Hq4Zt9Wm2Rc6Yv1N");
    QString aesIv = QStringLiteral("Lp3Xs8Dj5Fk0Gb7A");
    QString shareKey = QStringLiteral("kXmQpLrTsVnW");
    // The key the cloud printing service issues to the application (header "ApiKey").
    QString cloudPrintApiKey = QStringLiteral("cp-standin-4Rk8Wq");
    // A time stamp further than this from the service's clock is refused.
    qint64 timestampWindowMs = 5 * 60 * 1000;
    // An access token is refused this long after it was issued (0: never); the refresh
    // gives a new one.
    qint64 tokenLifeMs = 0;
    // Fixture folders, read in order (later routes replace earlier ones of the same method
    // and path). With demo set, each folder's demo/ subfolder is read after it.
    QStringList fixtureDirs = {QStringLiteral(STANDIN_FIXTURES)};
    bool demo = false;
};

// One request as the service saw it.
struct Request {
    QString method;  // "GET", "POST", ...
    QString path;    // below the version folder: "bill/info"; the whole path for other addresses
    QString region;  // folders before the zone folder ("china"), may be empty
    QString zone;    // "globle_zone"
    QueryItems query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // What the service made of it: "ok", "timestamp", "sign", "token", "fault", "not found".
    QString verdict;
    int status = 0;
    QByteArray answer;
    qint64 receivedMs = 0;

    std::optional<QString> queryValue(const QString &key) const;
    QByteArray header(const QByteArray &name) const; // case-insensitive, empty when missing
    Json json() const;                               // the body parsed; discarded when not JSON
};

// An answer made by a handler.
struct Reply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers; // further headers ("Location")
    int delayMs = 0; // -1: never answered (a stall); kCut: the connection closed instead
    static constexpr int kCut = -2;
    static Reply json(const Json &value, int status = 200);
    static Reply envelope(int retCode, const QString &msg, const Json &data = Json());
};

// A failure the service is told to produce for the next matching requests.
struct Fault {
    enum class Kind {
        Unauthorized,   // HTTP 401 with an envelope, whatever the token
        BadGateway,     // HTTP 502 with an HTML page
        GatewayTimeout, // HTTP 504 with an HTML page
        Stall,          // no answer for delayMs (0: never)
        Malformed,      // HTTP 200 with a body that is not JSON
        NegativeCode,   // HTTP 200 with {"retCode": code, "msg": message}
        Status,         // HTTP status with body (any status)
        Cut,            // handled (its writes kept), then the connection closed without an answer
        Hold,           // waits unread until releaseStalled(), as at a service that hangs; with
                        // delayMs its connection is cut that long after it arrived (it still waits)
    };
    Kind kind = Kind::Unauthorized;
    // The path it applies to ("" any path except the token refresh; a final "*" a prefix).
    QString path;
    int times = 1; // -1: until cleared
    int status = 500;
    QByteArray body;
    int code = -1;
    QString message = QStringLiteral("操作失败");
    int delayMs = 0;
    // The methods it applies to ("" any; "write": every method but GET).
    QString method;
};

class Server;
// A route's code: gets the request (checked) and the server, returns the answer.
using Handler = std::function<Reply(const Request &, Server &)>;

struct Account {
    QString code;
    QString password;
    QString smsCode;
    bool demo = false;
    qint64 tradeId = 0;
    Json firm = Json::object();
};

struct Tokens {
    QString token;
    QString refreshToken;
};

class Server : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit Server(Config config = {}, QObject *parent = nullptr);
    ~Server() override;

    // Listens on 127.0.0.1 (port 0: any free port); false when it cannot.
    bool start(quint16 port = 0);
    quint16 port() const { return m_port; }
    const Config &config() const { return m_config; }
    // "http://127.0.0.1:<port>/" followed by "<region>/" when a region is given.
    QString apiRoot(const QString &region = QString()) const;
    // The app's config (AppConfig keys) that points every region at this server.
    Json clientConfig() const;
    bool writeClientConfig(const QString &path) const;

    // Fixtures: problems found while reading them (also logged).
    QStringList fixtureErrors() const { return m_fixtureErrors; }
    bool loadFixtureFile(const QString &path);

    // Routes of code (for answers that need more than a fixture). path below "v1/", or a
    // whole path starting with "/" for addresses outside the API; method "" for any.
    void addHandler(const QString &method, const QString &path, Handler handler, bool auth = true);

    // Failures.
    void addFault(const Fault &fault);
    void clearFaults();
    // Every access token issued so far is refused with 401 until the client refreshes.
    void expireTokens();
    // The token refresh is refused (401) while set.
    void setRefuseRefresh(bool refuse) { m_refuseRefresh = refuse; }
    // Handles every held request in its order and answers every stalled one now; the work of
    // one whose client is gone is still done, only its answer goes nowhere.
    void releaseStalled();
    // Requests held unread and answers made and not yet sent (delayed or stalled).
    int heldAnswers() const { return int(m_pending.size() + m_parked.size()); }
    // Requests held unread (Fault::Kind::Hold).
    int heldRequests() const { return int(m_parked.size()); }
    // Closes the connection of every request that waits (held, stalled or delayed) without an
    // answer, as a cut line does.
    void cutConnections();
    // Every answer waits this much longer (0: none), stalls aside.
    void setAnswerDelay(int ms) { m_answerDelayMs = ms; }
    // Answers to requests that arrive within one window of this length go out in the reverse
    // order of their arrival, after the window (0: off): a later request is answered first.
    void setReverseWindow(int ms) {
        m_reverseWindowMs = ms;
        m_reverseWindowStart = -1;
    }

    // Recorded requests, oldest first.
    const QList<Request> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }
    QList<Request> requestsTo(const QString &path) const;

    // Accounts and tokens.
    QList<Account> &accounts() { return m_accounts; }
    std::optional<Account> account(const QString &code) const;
    Tokens issueTokens(const QString &accountCode);
    // Issued, not expired by expireTokens() and younger than the token life.
    bool tokenValid(const QString &token) const;
    void setTokenLife(qint64 ms) { m_config.tokenLifeMs = ms; }

    // The account a token was issued to; empty when the token is not one of ours.
    QString accountOfToken(const QString &token) const;

    // Verification codes, as the service sends them by text message or e-mail: the last code
    // sent to an account for a type (what the user would read), absent when none was sent.
    std::optional<QString> sentCode(const QString &account, const QString &type) const;
    // A code is valid for this long after sending; a check that succeeded allows the
    // registration or password change of that account for as long again.
    static constexpr qint64 codeLifeMs = 10 * 60 * 1000;
    // Takes the account's last successful check when it was for one of the types and is
    // recent; false otherwise. A check allows one request.
    bool takeVerifiedCheck(const QString &account, const QStringList &types) { return takeVerified(account, types); }

    Store &store() { return m_store; }
    // A folder that keeps the stores and the sign-in sessions across a restart: read when the
    // server starts, written after every request that may change them, before its answer goes
    // out. Empty (the default): memory only. Set before start().
    void setDataDir(const QString &dir) { m_dataDir = dir; }
    // The service's clock (ms since the epoch); tests may fix it.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    qint64 now() const;

    // Told true when the server starts its own work on a request (checks, answer, write) and
    // false when it ends: a probe of the thread it shares with the client leaves that out.
    void setWorkHook(std::function<void(bool working)> hook) { m_workHook = std::move(hook); }

    QByteArray aesKeyBytes() const { return m_config.aesKey.toUtf8(); }
    QByteArray aesIvBytes() const { return m_config.aesIv.toUtf8(); }

Q_SIGNALS:
    void requestHandled(const standin::Request &request);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Route {
        QString method; // "" any
        QString path;
        bool auth = true;
        int delayMs = 0;
        int status = 200;
        std::optional<Json> answer;
        QString storeName;
        QStringList searchFields;
        Json answers = Json::object(); // store answer templates by operation
        Handler handler;
    };
    struct Pending;
    struct Parked;
    // Handles one request and sends (or holds) its answer.
    void process(Request req, QHttpServerResponder &&responder, QTcpSocket *socket);
    // The stores and sessions into the data folder, and back at start.
    void persist(const Request &req);
    void restoreData();

    const Route *findRoute(const QString &method, const QString &path) const;
    std::optional<Fault> takeFault(const QString &path, const QString &method = QString());
    Reply dispatch(Request &req);
    Reply storeReply(const Route &route, const Request &req);
    void respond(QHttpServerResponder &&responder, QTcpSocket *socket, Request req, Reply reply);
    static void write(QHttpServerResponder &responder, const Reply &reply);
    void finish(Request &req, const Reply &reply);
    void loadFixtures();
    void loadFixtureObject(const Json &root, const QString &source);
    Handler builtin(const QString &name, const Json &options);

    Config m_config;
    quint16 m_port = 0;
    QList<Route> m_routes;
    QList<Fault> m_faults;
    QList<Request> m_requests;
    QList<Account> m_accounts;
    Store m_store;
    QStringList m_fixtureErrors;
    QHash<QString, qint64> m_validTokens;   // access tokens the service accepts now → issued at
    QHash<QString, QString> m_tokenSession; // every access token issued → its refresh token
    QHash<QString, QString> m_sessions;     // refresh token → account code
    bool m_refuseRefresh = false;
    std::function<qint64()> m_clock;
    std::function<void(bool)> m_workHook;
    std::list<std::unique_ptr<Pending>> m_pending;
    struct SentCode {
        QString code;
        qint64 sentMs = 0;
    };
    struct Verified {
        QString type;
        qint64 atMs = 0;
    };
    QHash<QString, SentCode> m_sentCodes; // account + "|" + type
    QHash<QString, Verified> m_verified;  // account → the last successful check
    bool takeVerified(const QString &account, const QStringList &types);
    qint64 m_tokenSerial = 0;
    int m_answerDelayMs = 0;
    int m_reverseWindowMs = 0;
    qint64 m_reverseWindowStart = -1;
    int extraDelay();
    std::list<std::unique_ptr<Parked>> m_parked; // held requests (Fault::Kind::Hold)
    QString m_dataDir;
};

} // namespace standin
