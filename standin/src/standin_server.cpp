#include "standin_server.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_LINUX
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

namespace standin {

namespace {
QString methodName(QHttpServerRequest::Method m) {
    switch (m) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Connect: return QStringLiteral("CONNECT");
    case QHttpServerRequest::Method::Trace: return QStringLiteral("TRACE");
    default: return QStringLiteral("UNKNOWN");
    }
}

std::string dump(const Json &j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

QByteArray bytes(const Json &j) {
    const std::string s = dump(j);
    return QByteArray(s.data(), qsizetype(s.size()));
}

QString str(const Json &obj, const char *key) {
    auto it = obj.find(key);
    if (it == obj.end())
        return QString();
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return Store::text(*it);
}

Json substitute(const Json &tpl, const QHash<QString, Json> &values) {
    if (tpl.is_string()) {
        const QString s = QString::fromStdString(tpl.get<std::string>());
        auto it = values.find(s);
        return it == values.end() ? tpl : *it;
    }
    if (tpl.is_object()) {
        Json out = Json::object();
        for (auto it = tpl.begin(); it != tpl.end(); ++it)
            out[it.key()] = substitute(it.value(), values);
        return out;
    }
    if (tpl.is_array()) {
        Json out = Json::array();
        for (const auto &e : tpl)
            out.push_back(substitute(e, values));
        return out;
    }
    return tpl;
}

QString randomPart() { return QString::number(QRandomGenerator::global()->generate64(), 36); }

const char *kRefreshPath = "sys/token/refresh";
} // namespace

// ---- Request / Reply ---------------------------------------------------------------------

std::optional<QString> Request::queryValue(const QString &key) const {
    for (const auto &[k, v] : query)
        if (k == key)
            return v;
    return std::nullopt;
}

QByteArray Request::header(const QByteArray &name) const {
    for (const auto &[k, v] : headers)
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return QByteArray();
}

Json Request::json() const { return Json::parse(body.constData(), body.constData() + body.size(), nullptr, false); }

Reply Reply::json(const Json &value, int status) {
    Reply r;
    r.status = status;
    r.body = bytes(value);
    return r;
}

Reply Reply::envelope(int retCode, const QString &msg, const Json &data) {
    Json e = {{"retCode", retCode}, {"msg", msg.toStdString()}};
    if (!data.is_null())
        e["data"] = data;
    return json(e);
}

// ---- Server -----------------------------------------------------------------------------

namespace {
// Connections that send at once and acknowledge what they read at once. On loopback one
// segment holds a whole 16 KB write, so a delayed acknowledgement held the client's next
// write of the same request (its Nagle wait) for 40 ms, and our own answers the same way.
class PromptTcpServer : public QTcpServer {
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
#ifdef Q_OS_LINUX
        // Quick acknowledgement is no lasting mode: the kernel drops it once we answer.
        connect(socket, &QTcpSocket::readyRead, socket, [descriptor] {
            const int on = 1;
            ::setsockopt(int(descriptor), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
        });
#endif
        addPendingConnection(socket);
    }
};
} // namespace

struct Server::Pending {
    std::unique_ptr<QHttpServerResponder> responder;
    QPointer<QTcpSocket> socket;
    Reply reply;
    std::unique_ptr<QTimer> timer;
};

struct Server::Parked {
    Request req;
    std::unique_ptr<QHttpServerResponder> responder;
    QPointer<QTcpSocket> socket;
    std::unique_ptr<QTimer> cutTimer;
};

Server::Server(Config config, QObject *parent) : QAbstractHttpServer(parent), m_config(std::move(config)) {
    // Built-in answers of the token refresh; fixtures may replace them.
    addHandler(QStringLiteral("POST"), QString::fromLatin1(kRefreshPath), builtin(QStringLiteral("refresh"), Json::object()),
               false);
    loadFixtures();
}

Server::~Server() {
    // Stalled answers die with the server; their sockets go with it.
    m_pending.clear();
}

bool Server::start(quint16 port) {
    auto *tcp = new PromptTcpServer(this);
    if (tcp->listen(QHostAddress::LocalHost, port)) {
        bind(tcp);
        m_port = tcp->serverPort();
    } else {
        delete tcp;
        m_port = 0;
    }
    if (m_port == 0)
        qWarning("standin: cannot listen on 127.0.0.1:%u", unsigned(port));
    else
        restoreData();
    return m_port != 0;
}

QString Server::apiRoot(const QString &region) const {
    QString root = QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
    if (!region.isEmpty())
        root += region + QLatin1Char('/');
    return root;
}

Json Server::clientConfig() const {
    Json c = Json::object();
    c["signKey"] = m_config.signKey.toStdString();
    c["aesKey"] = m_config.aesKey.toStdString();
    c["aesIv"] = m_config.aesIv.toStdString();
    c["shareKey"] = m_config.shareKey.toStdString();
    c["cloudPrint.apiUrl"] = QStringLiteral("http://127.0.0.1:%1/api/").arg(m_port).toStdString();
    c["cloudPrint.ApiKey"] = m_config.cloudPrintApiKey.toStdString();
    c["cloudPrint.shopUrl"] = "https://shop.cloudbox.example/box";
    c["cloudPrint.tutorialUrl"] = "https://help.cloudbox.example/network-setup";
    // The deployment's own pages and numbers, as the installed settings name them: this file
    // is the only one the program reads.
    c["servicePhone"] = "400-000-0000";
    c["about.homeUrl"] = "https://www.quenlo.example";
    c["about.email"] = "service@quenlo.example";
    c["about.versionUrl"] = "https://www.quenlo.example/versions";
    c["about.agreementUrl"] = "https://www.quenlo.example/agreement";
    c["about.privacyUrl"] = "https://www.quenlo.example/privacy";
    c["about.privacyCompactUrl"] = "https://www.quenlo.example/privacy-app";
    c["filingNumber"] = "ICP备00000000号";
    c["filingUrl"] = "https://filing.quenlo.example/";
    c["about.legalNotice"] = "Quenlo 版权所有\nCopyright © Quenlo. All rights reserved.";
    for (const auto &a : m_accounts) {
        if (a.demo) {
            c["demoFirmCode"] = a.code.toStdString();
            break;
        }
    }
    for (const char *region : {"china", "sgp", "us"}) {
        const QString root = apiRoot(QLatin1String(region));
        const std::string prefix = std::string("area.") + region + ".";
        c[prefix + "apiUrl"] = root.toStdString();
        c[prefix + "mallUrl"] = (root + QStringLiteral("mall/")).toStdString();
        c[prefix + "imageHost"] = QStringLiteral("127.0.0.1:%1").arg(m_port).toStdString();
        c[prefix + "storeUrl"] = (root + QStringLiteral("store")).toStdString();
    }
    return c;
}

bool Server::writeClientConfig(const QString &path) const {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QByteArray::fromStdString(clientConfig().dump(2)));
    return f.commit();
}

qint64 Server::now() const { return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch(); }

void Server::addHandler(const QString &method, const QString &path, Handler handler, bool auth) {
    Route r;
    r.method = method.toUpper();
    r.path = path;
    r.auth = auth;
    r.handler = std::move(handler);
    m_routes.erase(std::remove_if(m_routes.begin(), m_routes.end(),
                                  [&r](const Route &x) { return x.method == r.method && x.path == r.path; }),
                   m_routes.end());
    m_routes.append(std::move(r));
}

void Server::addFault(const Fault &fault) { m_faults.append(fault); }

void Server::clearFaults() { m_faults.clear(); }

void Server::expireTokens() { m_validTokens.clear(); }

void Server::releaseStalled() {
    auto parked = std::move(m_parked);
    m_parked.clear();
    for (auto &p : parked) {
        if (m_workHook)
            m_workHook(true);
        p->cutTimer.reset();
        if (p->socket && p->socket->state() == QAbstractSocket::ConnectedState) {
            process(std::move(p->req), std::move(*p->responder), p->socket);
        } else {
            Reply reply = dispatch(p->req);
            finish(p->req, reply);
            persist(p->req);
        }
        if (m_workHook)
            m_workHook(false);
    }
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto &p : pending) {
        if (p->socket && p->socket->state() == QAbstractSocket::ConnectedState) {
            write(*p->responder, p->reply);
        }
    }
}

QList<Request> Server::requestsTo(const QString &path) const {
    QList<Request> out;
    for (const auto &r : m_requests)
        if (r.path == path)
            out.append(r);
    return out;
}

std::optional<Account> Server::account(const QString &code) const {
    for (const auto &a : m_accounts)
        if (a.code == code)
            return a;
    return std::nullopt;
}

Tokens Server::issueTokens(const QString &accountCode) {
    ++m_tokenSerial;
    Tokens t;
    t.refreshToken = QStringLiteral("rt%1%2").arg(m_tokenSerial).arg(randomPart());
    t.token = QStringLiteral("at%1%2").arg(m_tokenSerial).arg(randomPart());
    m_sessions.insert(t.refreshToken, accountCode);
    m_tokenSession.insert(t.token, t.refreshToken);
    m_validTokens.insert(t.token, now());
    return t;
}

bool Server::tokenValid(const QString &token) const {
    auto it = m_validTokens.constFind(token);
    return it != m_validTokens.constEnd() && (m_config.tokenLifeMs <= 0 || now() - *it < m_config.tokenLifeMs);
}

QString Server::accountOfToken(const QString &token) const {
    if (!tokenValid(token))
        return QString();
    return m_sessions.value(m_tokenSession.value(token));
}

std::optional<QString> Server::sentCode(const QString &account, const QString &type) const {
    auto it = m_sentCodes.constFind(account + QLatin1Char('|') + type);
    if (it == m_sentCodes.constEnd())
        return std::nullopt;
    return it->code;
}

// A successful code check of one of the types, recent enough; used up by the change it allows.
bool Server::takeVerified(const QString &account, const QStringList &types) {
    auto it = m_verified.find(account);
    if (it == m_verified.end() || !types.contains(it->type) || now() - it->atMs > codeLifeMs)
        return false;
    m_verified.erase(it);
    return true;
}

const Server::Route *Server::findRoute(const QString &method, const QString &path) const {
    const Route *any = nullptr;
    for (const auto &r : m_routes) {
        if (r.path != path)
            continue;
        if (r.method == method)
            return &r;
        if (r.method.isEmpty())
            any = &r;
    }
    if (any)
        return any;
    // Prefix routes ("report/*"), the longest prefix first.
    const Route *best = nullptr;
    for (const auto &r : m_routes) {
        if (!r.path.endsWith(QLatin1Char('*')) || (!r.method.isEmpty() && r.method != method))
            continue;
        const QString prefix = r.path.chopped(1);
        if (path.startsWith(prefix) && (!best || prefix.size() > best->path.size() - 1))
            best = &r;
    }
    return best;
}

std::optional<Fault> Server::takeFault(const QString &path, const QString &method) {
    for (qsizetype i = 0; i < m_faults.size(); ++i) {
        Fault &f = m_faults[i];
        if (f.kind == Fault::Kind::Hold) // taken as the request arrives, before any check
            continue;
        if (f.method == QLatin1String("write") ? method == QLatin1String("GET")
                                                : !f.method.isEmpty() && f.method != method)
            continue;
        bool match = false;
        if (f.path.isEmpty())
            match = path != QLatin1String(kRefreshPath);
        else if (f.path.endsWith(QLatin1Char('*')))
            match = path.startsWith(f.path.chopped(1));
        else
            match = f.path == path;
        if (!match)
            continue;
        Fault out = f;
        if (f.times > 0 && --f.times == 0)
            m_faults.removeAt(i);
        return out;
    }
    return std::nullopt;
}

bool Server::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) {
    if (m_workHook)
        m_workHook(true);
    const auto worked = qScopeGuard([this] {
        if (m_workHook)
            m_workHook(false);
    });
    Request req;
    req.method = methodName(request.method());
    req.headers = request.headers();
    req.body = request.body();
    req.receivedMs = now();
    const QUrl url = request.url();
    req.query = decodeQuery(url.query(QUrl::FullyEncoded).toUtf8());

    const QStringList segs = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const qsizetype v1 = segs.indexOf(QStringLiteral("v1"));
    if (v1 >= 1) {
        req.zone = segs[v1 - 1];
        req.region = segs.mid(0, v1 - 1).join(QLatin1Char('/'));
        req.path = segs.mid(v1 + 1).join(QLatin1Char('/'));
    } else {
        req.path = url.path();
    }

    // A held request waits unread: nothing of it is checked or done until it is released.
    const auto hold = std::find_if(m_faults.begin(), m_faults.end(), [&req](const Fault &f) {
        return f.kind == Fault::Kind::Hold &&
               (f.method == QLatin1String("write") ? req.method != QLatin1String("GET")
                                                   : f.method.isEmpty() || f.method == req.method) &&
               (f.path.isEmpty() ? req.path != QLatin1String(kRefreshPath)
                                 : f.path.endsWith(QLatin1Char('*')) ? req.path.startsWith(f.path.chopped(1))
                                                                      : f.path == req.path);
    });
    if (hold != m_faults.end()) {
        const int cutAfterMs = hold->delayMs;
        if (hold->times > 0 && --hold->times == 0)
            m_faults.erase(hold);
        auto p = std::make_unique<Parked>();
        p->responder = std::make_unique<QHttpServerResponder>(makeResponder(request, socket));
        p->socket = socket;
        p->req = std::move(req);
        if (cutAfterMs > 0) {
            p->cutTimer = std::make_unique<QTimer>();
            p->cutTimer->setSingleShot(true);
            QPointer<QTcpSocket> line = socket;
            QObject::connect(p->cutTimer.get(), &QTimer::timeout, this, [line] {
                if (line)
                    line->abort();
            });
            p->cutTimer->start(cutAfterMs);
        }
        m_parked.push_back(std::move(p));
        return true;
    }
    process(std::move(req), makeResponder(request, socket), socket);
    return true;
}

void Server::process(Request req, QHttpServerResponder &&responder, QTcpSocket *socket) {
    Reply reply = dispatch(req);
    finish(req, reply);
    persist(req);
    respond(std::move(responder), socket, std::move(req), std::move(reply));
}

void Server::cutConnections() {
    for (auto &p : m_parked)
        if (p->socket)
            p->socket->abort();
    for (auto &p : m_pending)
        if (p->socket)
            p->socket->abort();
}

void Server::persist(const Request &req) {
    // A read changes nothing worth keeping (a sign-in is a POST).
    if (m_dataDir.isEmpty() || req.method == QLatin1String("GET") || req.method == QLatin1String("HEAD"))
        return;
    Json sessions = Json::object();
    for (auto it = m_sessions.cbegin(); it != m_sessions.cend(); ++it)
        sessions[it.key().toStdString()] = it.value().toStdString();
    Json tokens = Json::object();
    for (auto it = m_tokenSession.cbegin(); it != m_tokenSession.cend(); ++it)
        tokens[it.key().toStdString()] = it.value().toStdString();
    Json valid = Json::object();
    for (auto it = m_validTokens.cbegin(); it != m_validTokens.cend(); ++it)
        valid[it.key().toStdString()] = it.value();
    const Json saved = {{"store", m_store.toJson()},
                        {"sessions", sessions},
                        {"tokens", tokens},
                        {"valid_tokens", valid},
                        {"token_serial", m_tokenSerial}};
    QDir().mkpath(m_dataDir);
    // Replaced whole: a kill while writing leaves the previous state, never half of one.
    QSaveFile f(QDir(m_dataDir).filePath(QStringLiteral("store.json")));
    if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray::fromStdString(saved.dump())) < 0 || !f.commit())
        qWarning("standin: cannot write the data folder %s", qPrintable(m_dataDir));
}

void Server::restoreData() {
    if (m_dataDir.isEmpty())
        return;
    QFile f(QDir(m_dataDir).filePath(QStringLiteral("store.json")));
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("standin: cannot read the data folder %s", qPrintable(m_dataDir));
        return;
    }
    const Json saved = Json::parse(f.readAll().toStdString(), nullptr, false);
    if (!saved.is_object()) {
        qWarning("standin: the data folder's store is not readable");
        return;
    }
    m_store.fromJson(saved.value("store", Json::object()));
    const auto texts = [&saved](const char *key, QHash<QString, QString> &into) {
        const Json m = saved.value(key, Json::object());
        for (auto it = m.begin(); it != m.end(); ++it)
            if (it->is_string())
                into.insert(QString::fromStdString(it.key()), QString::fromStdString(it->get<std::string>()));
    };
    texts("sessions", m_sessions);
    texts("tokens", m_tokenSession);
    const Json valid = saved.value("valid_tokens", Json::object());
    for (auto it = valid.begin(); it != valid.end(); ++it)
        if (it->is_number_integer())
            m_validTokens.insert(QString::fromStdString(it.key()), it->get<qint64>());
    m_tokenSerial = std::max(m_tokenSerial, saved.value("token_serial", qint64(0)));
}

void Server::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}

void Server::finish(Request &req, const Reply &reply) {
    req.status = reply.status;
    req.answer = reply.body;
    m_requests.append(req);
    Q_EMIT requestHandled(req);
}

int Server::extraDelay() {
    int extra = m_answerDelayMs;
    if (m_reverseWindowMs > 0) {
        const qint64 t = QDateTime::currentMSecsSinceEpoch();
        if (m_reverseWindowStart < 0 || t - m_reverseWindowStart > m_reverseWindowMs)
            m_reverseWindowStart = t;
        // Released at start + 2 windows - t: the later the arrival, the earlier the answer.
        extra += int(2 * (m_reverseWindowMs - (t - m_reverseWindowStart))) + 1;
    }
    return extra;
}

void Server::respond(QHttpServerResponder &&responder, QTcpSocket *socket, Request req, Reply reply) {
    if (reply.delayMs == Reply::kCut) {
        if (socket)
            socket->abort();
        return;
    }
    // A stall for ever (negative) stays one; others wait the extra time.
    if (reply.delayMs >= 0)
        reply.delayMs += extraDelay();
    if (reply.delayMs == 0) {
        write(responder, reply);
        return;
    }
    auto p = std::make_unique<Pending>();
    p->responder = std::make_unique<QHttpServerResponder>(std::move(responder));
    p->socket = socket;
    p->reply = std::move(reply);
    Pending *raw = p.get();
    if (raw->reply.delayMs > 0) {
        raw->timer = std::make_unique<QTimer>();
        raw->timer->setSingleShot(true);
        QObject::connect(raw->timer.get(), &QTimer::timeout, this, [this, raw] {
            auto it = std::find_if(m_pending.begin(), m_pending.end(), [raw](const auto &x) { return x.get() == raw; });
            if (it == m_pending.end())
                return;
            std::unique_ptr<Pending> mine = std::move(*it);
            m_pending.erase(it);
            if (mine->socket && mine->socket->state() == QAbstractSocket::ConnectedState) {
                if (m_workHook)
                    m_workHook(true);
                write(*mine->responder, mine->reply);
                if (m_workHook)
                    m_workHook(false);
            }
            // The timer that called us goes with mine; let the event loop finish first.
            mine->timer.release()->deleteLater();
        });
        raw->timer->start(raw->reply.delayMs);
    }
    m_pending.push_back(std::move(p));
    Q_UNUSED(req);
}

void Server::write(QHttpServerResponder &responder, const Reply &reply) {
    const auto status = QHttpServerResponder::StatusCode(reply.status);
    if (reply.headers.isEmpty()) {
        responder.write(reply.body, {{"Content-Type", reply.contentType}}, status);
        return;
    }
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", reply.contentType);
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    for (const auto &[k, v] : reply.headers)
        responder.writeHeader(k, v);
    responder.writeBody(reply.body);
}

Reply Server::dispatch(Request &req) {
    // Addresses outside the API: only routes of code answer them.
    if (req.zone.isEmpty()) {
        const Route *route = findRoute(req.method, req.path);
        if (!route || !route->handler) {
            req.verdict = QStringLiteral("not found");
            Reply r = Reply::envelope(-404, QStringLiteral("not found: ") + req.path);
            r.status = 404;
            return r;
        }
        req.verdict = QStringLiteral("ok");
        return route->handler(req, *this);
    }

    // Every query key once: a second "timestamp" or "sign" would let a stale or forged one ride along.
    for (qsizetype i = 0; i < req.query.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (req.query[j].first == req.query[i].first) {
                req.verdict = QStringLiteral("duplicate");
                return Reply::envelope(-3, QStringLiteral("请求参数重复：") + req.query[i].first);
            }
        }
    }
    // The time stamp: present, decimal, and close to the service's clock.
    const auto ts = req.queryValue(QStringLiteral("timestamp"));
    bool tsOk = false;
    const qint64 stamp = ts ? ts->toLongLong(&tsOk) : 0;
    if (!ts || !tsOk || ts->isEmpty() || std::any_of(ts->begin(), ts->end(), [](QChar c) { return !c.isDigit(); }) ||
        std::abs(now() - stamp) > m_config.timestampWindowMs) {
        req.verdict = QStringLiteral("timestamp");
        return Reply::envelope(-2, QStringLiteral("请求时间戳无效"));
    }
    // The signature over the query and the body as sent.
    const auto sign = req.queryValue(QStringLiteral("sign"));
    if (!sign || *sign != expectedSign(req.query, req.body, m_config.signKey)) {
        req.verdict = QStringLiteral("sign");
        return Reply::envelope(-3, QStringLiteral("签名校验失败"));
    }

    std::optional<Fault> fault = takeFault(req.path, req.method);
    if (fault && fault->kind != Fault::Kind::Stall && fault->kind != Fault::Kind::Cut) {
        req.verdict = QStringLiteral("fault");
        Reply r;
        switch (fault->kind) {
        case Fault::Kind::Unauthorized:
            r = Reply::envelope(-401, QStringLiteral("登录已失效"));
            r.status = 401;
            break;
        case Fault::Kind::BadGateway:
            r.status = 502;
            r.body = "<html><body><h1>502 Bad Gateway</h1></body></html>";
            r.contentType = "text/html";
            break;
        case Fault::Kind::GatewayTimeout:
            r.status = 504;
            r.body = "<html><body><h1>504 Gateway Time-out</h1></body></html>";
            r.contentType = "text/html";
            break;
        case Fault::Kind::Malformed:
            r.body = "{\"retCode\": 0, \"msg\": \"ok\", \"data\": [1, 2";
            break;
        case Fault::Kind::NegativeCode:
            r = Reply::envelope(fault->code, fault->message);
            break;
        case Fault::Kind::Status:
            r.status = fault->status;
            r.body = fault->body;
            break;
        case Fault::Kind::Stall:
        case Fault::Kind::Cut:
        case Fault::Kind::Hold:
            break;
        }
        return r;
    }

    // The token before the path: without one, nobody learns which paths exist.
    const Route *route = findRoute(req.method, req.path);
    if (!route || route->auth) {
        const QByteArray auth = req.header("authorization");
        const QString token = auth.startsWith("Bearer ") ? QString::fromUtf8(auth.mid(7)) : QString();
        if (token.isEmpty() || !tokenValid(token)) {
            req.verdict = QStringLiteral("token");
            Reply r = Reply::envelope(-401, QStringLiteral("登录已失效"));
            r.status = 401;
            return r;
        }
    }
    if (!route) {
        req.verdict = QStringLiteral("not found");
        Reply r = Reply::envelope(-404, QStringLiteral("接口不存在: ") + req.path);
        r.status = 404;
        return r;
    }
    req.verdict = QStringLiteral("ok");
    Reply reply;
    if (route->handler) {
        reply = route->handler(req, *this);
    } else if (!route->storeName.isEmpty()) {
        reply = storeReply(*route, req);
    } else if (route->answer) {
        reply = Reply::json(*route->answer, route->status);
    }
    if (route->delayMs > 0 && reply.delayMs == 0)
        reply.delayMs = route->delayMs;
    if (fault && fault->kind == Fault::Kind::Stall) {
        req.verdict = QStringLiteral("fault");
        reply.delayMs = fault->delayMs > 0 ? fault->delayMs : -1;
    }
    if (fault && fault->kind == Fault::Kind::Cut) {
        req.verdict = QStringLiteral("fault");
        reply.delayMs = Reply::kCut;
    }
    return reply;
}

Reply Server::storeReply(const Route &route, const Request &req) {
    const QString &name = route.storeName;
    auto tpl = [&route](const char *op, const Json &def) {
        auto it = route.answers.find(op);
        return it == route.answers.end() ? def : *it;
    };
    const Json listTpl = {{"retCode", 0}, {"msg", "操作成功"}, {"data", "$rows"}};
    const Json savedTpl = {{"retCode", 0}, {"msg", "保存成功"}, {"data", Json::array({"$row"})}};
    const Json deletedTpl = {{"retCode", 0}, {"msg", "删除成功"}, {"data", "$count"}};
    const QString &m = req.method;

    if (m == QLatin1String("GET") || m == QLatin1String("HEAD")) {
        const QueryResult res = m_store.select(name, req.query, route.searchFields);
        Json rows = Json::array();
        for (const auto &r : res.rows)
            rows.push_back(r);
        QHash<QString, Json> v{{QStringLiteral("$rows"), rows},
                               {QStringLiteral("$row"), res.rows.isEmpty() ? Json() : res.rows.first()},
                               {QStringLiteral("$total"), Json(qint64(res.total))}};
        const bool one = req.queryValue(QStringLiteral("id")).has_value();
        return Reply::json(substitute(one ? tpl("getOne", tpl("get", listTpl)) : tpl("get", listTpl), v));
    }
    const Json body = req.json();
    if (m == QLatin1String("DELETE")) {
        QList<QString> ids;
        auto addIds = [&ids](const QString &text) {
            for (const auto &p : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
                ids << p.trimmed();
        };
        if (auto id = req.queryValue(QStringLiteral("id")))
            addIds(*id);
        if (auto list = req.queryValue(QStringLiteral("id_list")))
            addIds(list->startsWith(QLatin1Char('[')) ? list->mid(1, list->size() - 2) : *list);
        if (body.is_object()) {
            if (auto it = body.find("id"); it != body.end() && !it->is_null())
                ids << Store::text(*it);
            if (auto it = body.find("id_list"); it != body.end()) {
                if (it->is_array())
                    for (const auto &e : *it)
                        ids << Store::text(e);
                else if (it->is_string())
                    addIds(Store::text(*it));
            }
        }
        const int n = m_store.remove(name, ids);
        return Reply::json(substitute(tpl("delete", deletedTpl), {{QStringLiteral("$count"), Json(n)}}));
    }
    if (body.is_discarded() || !(body.is_object() || body.is_array()))
        return Reply::envelope(-1, QStringLiteral("参数错误"));
    const QString idKey = m_store.collection(name).idKey;
    if (m == QLatin1String("POST")) {
        Json rows = Json::array();
        if (body.is_array()) {
            for (const auto &e : body)
                if (e.is_object())
                    rows.push_back(m_store.create(name, e));
        } else {
            rows.push_back(m_store.create(name, body));
        }
        const Json first = rows.empty() ? Json() : rows[0];
        return Reply::json(substitute(tpl("post", savedTpl),
                                      {{QStringLiteral("$rows"), rows},
                                       {QStringLiteral("$row"), first},
                                       {QStringLiteral("$id"), first.is_object() ? first.value(idKey.toStdString(), Json()) : Json()}}));
    }
    // PUT and PATCH update a record that exists.
    if (!body.is_object())
        return Reply::envelope(-1, QStringLiteral("参数错误"));
    const auto row = m_store.update(name, body);
    if (!row)
        return Reply::envelope(-1, QStringLiteral("记录不存在"));
    return Reply::json(substitute(tpl("put", savedTpl),
                                  {{QStringLiteral("$rows"), Json::array({*row})},
                                   {QStringLiteral("$row"), *row},
                                   {QStringLiteral("$id"), row->value(idKey.toStdString(), Json())}}));
}

// ---- Built-in handlers ------------------------------------------------------------------

Handler Server::builtin(const QString &name, const Json &options) {
    auto signedIn = [](Server &s, const Account &a) {
        const Tokens t = s.issueTokens(a.code);
        Json data = a.firm.is_object() ? a.firm : Json::object();
        data["code"] = a.code.toStdString();
        // The service says whether the account has a password, as its account search does.
        if (!data.contains("set_password"))
            data["set_password"] = !a.password.isEmpty();
        data["token"] = {{"token", t.token.toStdString()}, {"refresh_token", t.refreshToken.toStdString()}};
        return Reply::envelope(1, QStringLiteral("登录成功"), data);
    };
    auto decrypt = [](Server &s, const Json &body, const char *key) -> std::optional<QString> {
        auto it = body.find(key);
        if (it == body.end() || !it->is_string())
            return std::nullopt;
        return decryptCredential(QString::fromStdString(it->get<std::string>()), s.aesKeyBytes(), s.aesIvBytes());
    };

    if (name == QLatin1String("login")) {
        return [signedIn, decrypt](const Request &req, Server &s) {
            const Json body = req.json();
            if (!body.is_object())
                return Reply::envelope(-1, QStringLiteral("参数错误"));
            const auto code = decrypt(s, body, "code");
            if (!code)
                return Reply::envelope(-1, QStringLiteral("账号解密失败"));
            const auto acc = s.account(*code);
            if (!acc)
                return Reply::envelope(-1, QStringLiteral("账号不存在"));
            if (body.contains("password")) {
                const auto password = decrypt(s, body, "password");
                if (!password)
                    return Reply::envelope(-1, QStringLiteral("密码解密失败"));
                if (*password != acc->password)
                    return Reply::envelope(-1, QStringLiteral("密码错误"));
            } else if (str(body, "sms_code").isEmpty() || str(body, "sms_code") != acc->smsCode) {
                return Reply::envelope(-2, QStringLiteral("验证码错误"));
            }
            return signedIn(s, *acc);
        };
    }
    if (name == QLatin1String("demo")) {
        return [signedIn](const Request &req, Server &s) {
            const Json body = req.json();
            const QString trade = body.is_object() ? str(body, "trade_id") : QString();
            const Account *pick = nullptr;
            for (const auto &a : s.accounts()) {
                if (!a.demo)
                    continue;
                if (!pick)
                    pick = &a;
                if (QString::number(a.tradeId) == trade) {
                    pick = &a;
                    break;
                }
            }
            if (!pick)
                return Reply::envelope(-1, QStringLiteral("没有演示账号"));
            return signedIn(s, *pick);
        };
    }
    if (name == QLatin1String("register")) {
        return [signedIn, decrypt, options](const Request &req, Server &s) {
            const Json body = req.json();
            if (!body.is_object())
                return Reply::envelope(-1, QStringLiteral("参数错误"));
            const auto code = decrypt(s, body, "code");
            const auto password = decrypt(s, body, "password");
            if (!code || !password)
                return Reply::envelope(-1, QStringLiteral("账号或密码解密失败"));
            if (s.account(*code))
                return Reply::envelope(-1, QStringLiteral("账号已存在"));
            if (!s.takeVerified(*code, {QStringLiteral("register")}))
                return Reply::envelope(-1, QStringLiteral("请先获取并验证验证码"));
            Account a;
            a.code = *code;
            a.password = *password;
            a.tradeId = str(body, "trade_id").toLongLong();
            a.firm = options.value("firm", Json::object());
            a.firm["firm_name"] = str(body, "name").toStdString();
            s.accounts().append(a);
            return signedIn(s, a);
        };
    }
    if (name == QLatin1String("resetPassword")) {
        return [decrypt](const Request &req, Server &s) {
            const Json body = req.json();
            const auto info = body.is_object() ? decrypt(s, body, "info") : std::nullopt;
            if (!info)
                return Reply::envelope(-1, QStringLiteral("参数解密失败"));
            const QByteArray text = info->toUtf8();
            const Json j = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
            if (!j.is_object())
                return Reply::envelope(-1, QStringLiteral("参数错误"));
            for (auto &a : s.accounts()) {
                if (a.code == str(j, "code")) {
                    // The signed-in account itself needs no code; any other only right after
                    // its code was checked.
                    const QByteArray auth = req.header("Authorization");
                    const QString token = QString::fromUtf8(auth.startsWith("Bearer ") ? auth.mid(7) : QByteArray());
                    const bool ownSession = !token.isEmpty() && s.accountOfToken(token) == a.code;
                    if (!ownSession &&
                        !s.takeVerified(a.code, {QStringLiteral("reset_password"), QStringLiteral("login")}))
                        return Reply::envelope(-1, QStringLiteral("请先获取并验证验证码"));
                    if (str(j, "password").isEmpty())
                        return Reply::envelope(-1, QStringLiteral("新密码不能为空"));
                    a.password = str(j, "password");
                    return Reply::envelope(0, QStringLiteral("密码已修改"));
                }
            }
            return Reply::envelope(-1, QStringLiteral("账号不存在"));
        };
    }
    if (name == QLatin1String("searchCode")) {
        return [](const Request &req, Server &s) {
            const QString code = req.queryValue(QStringLiteral("code")).value_or(QString());
            if (code.isEmpty())
                return Reply::envelope(-1, QStringLiteral("参数错误"));
            const auto acc = s.account(code);
            if (!acc || acc->demo)
                return Reply::envelope(0, QStringLiteral("账号不存在"));
            const Json &f = acc->firm;
            Json data = Json::object();
            data["firm_id"] = f.value("firm_id", Json());
            data["id"] = f.contains("user_id") ? f["user_id"] : f.value("owner_id", Json(0));
            data["set_password"] = !acc->password.isEmpty();
            data["sys"] = false;
            return Reply::envelope(0, QStringLiteral("ok"), data);
        };
    }
    if (name == QLatin1String("sendCode")) {
        // "tel" for text messages, "email" for e-mail; the code goes to the account's own
        // fixed code when it has one, else a new random one.
        const QString field = options.value("field", std::string("tel")) == "email" ? QStringLiteral("email")
                                                                                   : QStringLiteral("tel");
        return [field](const Request &req, Server &s) {
            const QString to = req.queryValue(field).value_or(QString());
            const QString type = req.queryValue(QStringLiteral("type")).value_or(QString());
            static const QStringList types = {QStringLiteral("login"), QStringLiteral("register"),
                                              QStringLiteral("reset_password"), QStringLiteral("restore")};
            if (to.isEmpty() || !types.contains(type))
                return Reply::envelope(-1, QStringLiteral("参数错误"));
            const auto acc = s.account(to);
            if (type == QLatin1String("register") && acc)
                return Reply::envelope(-1, QStringLiteral("账号已存在"));
            if (type != QLatin1String("register") && !acc)
                return Reply::envelope(-1, QStringLiteral("账号不存在"));
            QString code = acc ? acc->smsCode : QString();
            if (code.isEmpty())
                code = QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(10000), 4, 10, QLatin1Char('0'));
            s.m_sentCodes.insert(to + QLatin1Char('|') + type, SentCode{code, s.now()});
            std::printf("standin: %s code for %s: %s\n", qPrintable(type), qPrintable(to), qPrintable(code));
            std::fflush(stdout);
            return Reply::envelope(0, QStringLiteral("验证码已发送"));
        };
    }
    if (name == QLatin1String("verifyCode")) {
        return [](const Request &req, Server &s) {
            const QString to = req.queryValue(QStringLiteral("user_code")).value_or(QString());
            const QString code = req.queryValue(QStringLiteral("sms_code")).value_or(QString());
            const QString type = req.queryValue(QStringLiteral("sms_type")).value_or(QString());
            auto it = s.m_sentCodes.find(to + QLatin1Char('|') + type);
            if (it == s.m_sentCodes.end() || s.now() - it->sentMs > codeLifeMs)
                return Reply::envelope(-1, QStringLiteral("验证码已过期"));
            if (it->code != code)
                return Reply::envelope(-2, QStringLiteral("验证码不正确"));
            s.m_sentCodes.erase(it);
            s.m_verified.insert(to, Verified{type, s.now()});
            return Reply::envelope(0, QStringLiteral("验证成功"));
        };
    }
    if (name == QLatin1String("mainCode")) {
        return [](const Request &req, Server &s) {
            QByteArray auth = req.header("Authorization");
            const QString token = QString::fromUtf8(auth.startsWith("Bearer ") ? auth.mid(7) : QByteArray());
            const auto acc = s.account(s.accountOfToken(token));
            if (!acc)
                return Reply::envelope(-1, QStringLiteral("账号不存在"));
            return Reply::envelope(0, QStringLiteral("ok"), Json(acc->code.toStdString()));
        };
    }
    if (name == QLatin1String("firmInfo")) {
        // The signed-in account's own firm record, so each account sees its own name.
        return [](const Request &req, Server &s) {
            const QByteArray auth = req.header("Authorization");
            const QString token = QString::fromUtf8(auth.startsWith("Bearer ") ? auth.mid(7) : QByteArray());
            const auto acc = s.account(s.accountOfToken(token));
            if (!acc)
                return Reply::envelope(-1, QStringLiteral("账号不存在"));
            Json data = acc->firm.is_object() ? acc->firm : Json::object();
            data["code"] = acc->code.toStdString();
            if (!data.contains("set_password"))
                data["set_password"] = !acc->password.isEmpty();
            return Reply::envelope(0, QStringLiteral("ok"), data);
        };
    }
    if (name == QLatin1String("refresh")) {
        return [](const Request &req, Server &s) {
            const Json body = req.json();
            const QString token = body.is_object() ? str(body, "token") : QString();
            const QString refresh = body.is_object() ? str(body, "refresh_token") : QString();
            const bool known = s.m_sessions.contains(refresh) && s.m_tokenSession.value(token) == refresh;
            // The refresh goes without the bearer token it replaces.
            const bool bearer = !req.header("Authorization").isEmpty();
            if (s.m_refuseRefresh || !known || bearer) {
                Reply r = Reply::envelope(-401, QStringLiteral("登录已过期，请重新登录"));
                r.status = 401;
                return r;
            }
            ++s.m_tokenSerial;
            const QString fresh = QStringLiteral("at%1%2").arg(s.m_tokenSerial).arg(randomPart());
            s.m_tokenSession.insert(fresh, refresh);
            s.m_validTokens.insert(fresh, s.now());
            return Reply::json({{"retCode", 0}, {"msg", "ok"}, {"token", fresh.toStdString()}});
        };
    }
    if (name == QLatin1String("echo")) {
        return [](const Request &req, Server &) {
            Json q = Json::object();
            for (const auto &[k, v] : req.query)
                q[k.toStdString()] = v.toStdString();
            Json data = {{"method", req.method.toStdString()}, {"path", req.path.toStdString()}, {"query", q}};
            const Json body = req.json();
            data["body"] = body.is_discarded() ? Json(QString::fromUtf8(req.body).toStdString()) : body;
            return Reply::envelope(0, QStringLiteral("ok"), data);
        };
    }
    return nullptr;
}

// ---- Fixtures ---------------------------------------------------------------------------

void Server::loadFixtures() {
    for (const auto &dir : m_config.fixtureDirs) {
        QStringList dirs{dir};
        if (m_config.demo)
            dirs << dir + QStringLiteral("/demo");
        for (const auto &d : dirs) {
            const QDir folder(d);
            for (const auto &entry : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
                loadFixtureFile(folder.filePath(entry));
        }
    }
    for (const auto &e : m_fixtureErrors)
        qWarning("standin: %s", qPrintable(e));
}

bool Server::loadFixtureFile(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_fixtureErrors << path + QStringLiteral(": cannot be read");
        return false;
    }
    const QByteArray text = f.readAll();
    const Json root = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
    if (!root.is_object()) {
        m_fixtureErrors << path + QStringLiteral(": not a JSON object");
        return false;
    }
    const auto before = m_fixtureErrors.size();
    loadFixtureObject(root, QFileInfo(path).fileName());
    return m_fixtureErrors.size() == before;
}

void Server::loadFixtureObject(const Json &root, const QString &source) {
    auto err = [this, &source](const QString &what) { m_fixtureErrors << source + QStringLiteral(": ") + what; };
    static const QSet<QString> rootKeys = {QStringLiteral("routes"), QStringLiteral("accounts"), QStringLiteral("stores"),
                                           QStringLiteral("comment")};
    for (auto it = root.begin(); it != root.end(); ++it)
        if (!rootKeys.contains(QString::fromStdString(it.key())))
            err(QStringLiteral("unknown key \"%1\"").arg(QString::fromStdString(it.key())));

    if (auto it = root.find("stores"); it != root.end() && it->is_object()) {
        for (auto s = it->begin(); s != it->end(); ++s) {
            const Json &def = s.value();
            QList<Json> rows;
            for (const auto &r : def.value("rows", Json::array()))
                rows.append(r);
            m_store.seed(QString::fromStdString(s.key()), rows, QString::fromStdString(def.value("idKey", std::string("id"))));
        }
    }
    if (auto it = root.find("accounts"); it != root.end() && it->is_array()) {
        for (const auto &a : *it) {
            if (!a.is_object()) {
                err(QStringLiteral("an account is not an object"));
                continue;
            }
            Account acc;
            acc.code = str(a, "code");
            acc.password = str(a, "password");
            acc.smsCode = str(a, "sms_code");
            acc.demo = a.value("demo", false);
            acc.tradeId = str(a, "trade_id").toLongLong();
            acc.firm = a.value("firm", Json::object());
            m_accounts.erase(std::remove_if(m_accounts.begin(), m_accounts.end(),
                                            [&acc](const Account &x) { return x.code == acc.code; }),
                             m_accounts.end());
            m_accounts.append(acc);
        }
    }
    static const QSet<QString> routeKeys = {
        QStringLiteral("path"),   QStringLiteral("method"),  QStringLiteral("auth"),    QStringLiteral("delayMs"),
        QStringLiteral("status"), QStringLiteral("answer"),  QStringLiteral("store"),   QStringLiteral("search"),
        QStringLiteral("answers"), QStringLiteral("rows"),   QStringLiteral("idKey"),   QStringLiteral("handler"),
        QStringLiteral("options"), QStringLiteral("comment")};
    if (auto it = root.find("routes"); it != root.end() && it->is_array()) {
        for (const auto &r : *it) {
            if (!r.is_object() || !r.contains("path") || !r["path"].is_string()) {
                err(QStringLiteral("a route without \"path\""));
                continue;
            }
            for (auto k = r.begin(); k != r.end(); ++k)
                if (!routeKeys.contains(QString::fromStdString(k.key())))
                    err(QStringLiteral("route %1: unknown key \"%2\"").arg(str(r, "path"), QString::fromStdString(k.key())));
            Route route;
            route.path = str(r, "path");
            route.auth = r.value("auth", true);
            route.delayMs = r.value("delayMs", 0);
            route.status = r.value("status", 200);
            if (auto a = r.find("answer"); a != r.end())
                route.answer = *a;
            if (auto s = r.find("store"); s != r.end() && s->is_string()) {
                route.storeName = QString::fromStdString(s->get<std::string>());
                QList<Json> rows;
                for (const auto &row : r.value("rows", Json::array()))
                    rows.append(row);
                if (!rows.isEmpty() || !m_store.has(route.storeName) || r.contains("idKey"))
                    m_store.seed(route.storeName, rows,
                                 r.contains("idKey") ? str(r, "idKey") : m_store.collection(route.storeName).idKey);
                for (const auto &f : r.value("search", Json::array()))
                    if (f.is_string())
                        route.searchFields << QString::fromStdString(f.get<std::string>());
                route.answers = r.value("answers", Json::object());
            }
            if (auto h = r.find("handler"); h != r.end() && h->is_string()) {
                route.handler = builtin(QString::fromStdString(h->get<std::string>()), r.value("options", Json::object()));
                if (!route.handler)
                    err(QStringLiteral("route %1: unknown handler \"%2\"").arg(route.path, str(r, "handler")));
            }
            if (!route.answer && route.storeName.isEmpty() && !route.handler) {
                err(QStringLiteral("route %1: needs \"answer\", \"store\" or \"handler\"").arg(route.path));
                continue;
            }
            QStringList methods;
            if (auto m = r.find("method"); m != r.end()) {
                if (m->is_string())
                    methods << QString::fromStdString(m->get<std::string>()).toUpper();
                else if (m->is_array())
                    for (const auto &e : *m)
                        if (e.is_string())
                            methods << QString::fromStdString(e.get<std::string>()).toUpper();
            }
            if (methods.isEmpty())
                methods << QString();
            for (const auto &method : methods) {
                Route one = route;
                one.method = method;
                m_routes.erase(std::remove_if(m_routes.begin(), m_routes.end(),
                                              [&one](const Route &x) { return x.method == one.method && x.path == one.path; }),
                               m_routes.end());
                m_routes.append(std::move(one));
            }
        }
    }
}

} // namespace standin

#include "moc_standin_server.cpp"
