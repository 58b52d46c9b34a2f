#include "standin_smtp.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace standin {

namespace {
QByteArray bioText(BIO *bio) {
    char *data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(n));
}

void addExt(X509 *cert, X509 *issuer, int nid, const char *value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext) {
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
}

X509 *makeCert(EVP_PKEY *key, const char *cn, X509 *issuer, EVP_PKEY *issuerKey, long serial, bool ca) {
    X509 *cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(cn), -1, -1, 0);
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    if (ca) {
        addExt(cert, cert, NID_basic_constraints, "critical,CA:TRUE");
        addExt(cert, cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExt(cert, issuer, NID_basic_constraints, "CA:FALSE");
        addExt(cert, issuer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
        addExt(cert, issuer, NID_ext_key_usage, "serverAuth");
    }
    X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());
    return cert;
}
} // namespace

TestPki TestPki::make(const QString &caName) {
    TestPki out;
    EVP_PKEY *caKey = EVP_EC_gen("P-256");
    EVP_PKEY *serverKey = EVP_EC_gen("P-256");
    const QByteArray cn = caName.toUtf8();
    X509 *ca = makeCert(caKey, cn.constData(), nullptr, nullptr, 1, true);
    X509 *server = makeCert(serverKey, "127.0.0.1", ca, caKey, 2, false);
    BIO *b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, ca);
    out.caCert = bioText(b);
    BIO_free(b);
    b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, server);
    out.serverCert = bioText(b);
    BIO_free(b);
    b = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(b, serverKey, nullptr, nullptr, 0, nullptr, nullptr);
    out.serverKey = bioText(b);
    BIO_free(b);
    X509_free(server);
    X509_free(ca);
    EVP_PKEY_free(serverKey);
    EVP_PKEY_free(caKey);
    return out;
}

QByteArray SmtpMailRecord::header(const QByteArray &name) const {
    const qsizetype end = data.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = data.left(end < 0 ? data.size() : end).split('\n');
    QByteArray found;
    bool in = false;
    for (QByteArray line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (in && (line.startsWith(' ') || line.startsWith('\t'))) {
            found += line.trimmed();
            continue;
        }
        if (in)
            break;
        if (line.toLower().startsWith(name.toLower() + ":")) {
            found = line.mid(name.size() + 1).trimmed();
            in = true;
        }
    }
    return found;
}

QStringList SmtpMailRecord::attachmentNames() const {
    QStringList out;
    static const QRegularExpression re(QStringLiteral("filename=\"([^\"]*)\""));
    auto it = re.globalMatch(QString::fromUtf8(data));
    while (it.hasNext())
        out << it.next().captured(1);
    return out;
}

struct SmtpServer::Session {
    QPointer<QSslSocket> socket;
    QByteArray buffer;
    enum class State { command, authPlain, authUser, authPassword, data } state = State::command;
    QString pendingUser;
    QString authUser;
    bool authed = false;
    SmtpMailRecord mail;
};

SmtpServer::SmtpServer(QString user, QString password, QObject *parent)
    : QObject(parent), m_user(std::move(user)), m_password(std::move(password)) {
    const TestPki pki = TestPki::make(QStringLiteral("Standin Test CA"));
    const TestPki other = TestPki::make(QStringLiteral("Unrelated Test CA"));
    auto write = [this](const QString &name, const QByteArray &text) {
        QFile f(m_dir.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text);
    };
    write(QStringLiteral("ca.pem"), pki.caCert);
    write(QStringLiteral("other-ca.pem"), other.caCert);

    m_server = std::make_unique<QSslServer>();
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    conf.setLocalCertificate(QSslCertificate(pki.serverCert, QSsl::Pem));
    conf.setPrivateKey(QSslKey(pki.serverKey, QSsl::Ec, QSsl::Pem));
    conf.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(conf);
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &SmtpServer::onConnection);
}

SmtpServer::~SmtpServer() = default;

bool SmtpServer::start() { return m_server->listen(QHostAddress::LocalHost, 0); }
quint16 SmtpServer::port() const { return m_server->serverPort(); }
QString SmtpServer::caFile() const { return m_dir.filePath(QStringLiteral("ca.pem")); }
QString SmtpServer::otherCaFile() const { return m_dir.filePath(QStringLiteral("other-ca.pem")); }

void SmtpServer::onConnection() {
    while (m_server->hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(m_server->nextPendingConnection());
        if (!socket)
            continue;
        auto session = std::make_shared<Session>();
        session->socket = socket;
        // The server hands sockets out once their handshake is done.
        if (socket->isEncrypted())
            socket->write("220 standin ESMTP ready\r\n");
        else
            connect(socket, &QSslSocket::encrypted, socket, [socket] { socket->write("220 standin ESMTP ready\r\n"); });
        connect(socket, &QSslSocket::readyRead, socket, [this, session] {
            if (!session->socket)
                return;
            session->buffer += session->socket->readAll();
            qsizetype nl;
            while (session->socket && (nl = session->buffer.indexOf("\r\n")) >= 0) {
                const QByteArray line = session->buffer.left(nl);
                session->buffer.remove(0, nl + 2);
                onLine(*session, line);
            }
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // A handshake the client refuses just ends the connection.
        connect(socket, &QSslSocket::errorOccurred, socket, [socket](QAbstractSocket::SocketError) { socket->close(); });
    }
}

void SmtpServer::onLine(Session &s, const QByteArray &line) {
    QSslSocket *sock = s.socket;
    auto reply = [sock](const QByteArray &text) { sock->write(text + "\r\n"); };
    auto checkAuth = [&](const QString &user, const QString &password) {
        if (user == m_user && password == m_password) {
            s.authed = true;
            s.authUser = user;
            reply("235 2.7.0 Authentication successful");
        } else {
            ++m_authFailures;
            reply("535 5.7.8 Authentication credentials invalid");
        }
        s.state = Session::State::command;
    };
    auto plain = [&](const QByteArray &b64) {
        const QList<QByteArray> parts = QByteArray::fromBase64(b64).split('\0');
        if (parts.size() != 3) {
            ++m_authFailures;
            reply("535 5.7.8 Authentication credentials invalid");
            s.state = Session::State::command;
            return;
        }
        checkAuth(QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2]));
    };
    switch (s.state) {
    case Session::State::data:
        if (line == ".") {
            s.mail.authUser = s.authUser;
            m_mails.append(s.mail);
            s.mail = SmtpMailRecord();
            s.state = Session::State::command;
            reply("250 2.0.0 OK queued");
        } else {
            s.mail.data += (line.startsWith("..") ? line.mid(1) : line) + "\r\n";
        }
        return;
    case Session::State::authPlain:
        plain(line);
        return;
    case Session::State::authUser:
        s.pendingUser = QString::fromUtf8(QByteArray::fromBase64(line));
        s.state = Session::State::authPassword;
        reply("334 UGFzc3dvcmQ6");
        return;
    case Session::State::authPassword:
        checkAuth(s.pendingUser, QString::fromUtf8(QByteArray::fromBase64(line)));
        return;
    case Session::State::command:
        break;
    }
    const QByteArray upper = line.toUpper();
    if (upper.startsWith("EHLO") || upper.startsWith("HELO")) {
        reply("250-standin\r\n250-AUTH PLAIN LOGIN\r\n250-8BITMIME\r\n250 SIZE 10485760");
    } else if (upper.startsWith("AUTH PLAIN")) {
        const QByteArray rest = line.mid(10).trimmed();
        if (rest.isEmpty()) {
            s.state = Session::State::authPlain;
            reply("334 ");
        } else {
            plain(rest);
        }
    } else if (upper.startsWith("AUTH LOGIN")) {
        const QByteArray rest = line.mid(10).trimmed();
        if (rest.isEmpty()) {
            s.state = Session::State::authUser;
            reply("334 VXNlcm5hbWU6");
        } else {
            s.pendingUser = QString::fromUtf8(QByteArray::fromBase64(rest));
            s.state = Session::State::authPassword;
            reply("334 UGFzc3dvcmQ6");
        }
    } else if (upper.startsWith("MAIL FROM:")) {
        if (!s.authed) {
            reply("530 5.7.0 Authentication required");
            return;
        }
        s.mail.mailFrom = QString::fromUtf8(line.mid(10).trimmed()).section(QLatin1Char(' '), 0, 0);
        reply("250 2.1.0 OK");
    } else if (upper.startsWith("RCPT TO:")) {
        if (!s.authed) {
            reply("530 5.7.0 Authentication required");
            return;
        }
        s.mail.recipients << QString::fromUtf8(line.mid(8).trimmed());
        reply("250 2.1.5 OK");
    } else if (upper == "DATA") {
        if (s.mail.recipients.isEmpty()) {
            reply("503 5.5.1 No recipients");
            return;
        }
        s.state = Session::State::data;
        reply("354 End data with <CR><LF>.<CR><LF>");
    } else if (upper == "RSET") {
        s.mail = SmtpMailRecord();
        reply("250 OK");
    } else if (upper == "NOOP") {
        reply("250 OK");
    } else if (upper == "QUIT") {
        reply("221 2.0.0 Bye");
        sock->disconnectFromHost();
    } else {
        reply("502 5.5.2 Command not recognised");
    }
}

} // namespace standin

#include "moc_standin_smtp.cpp"
