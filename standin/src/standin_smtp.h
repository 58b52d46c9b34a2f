#pragma once
// A loopback SMTP server over TLS from the first byte (smtps), for tests of the mail client:
// its own test certificate authority, the server certificate for 127.0.0.1 and localhost,
// AUTH PLAIN and LOGIN against one account, and every accepted mail kept as it arrived.
//
//   standin::SmtpServer smtp(QStringLiteral("shop@example.com"), QStringLiteral("pw"));
//   smtp.start();                       // port(), caFile() for the client
//   ... send ...; smtp.mails().first().attachmentNames()
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QSslServer;
class QSslSocket;

namespace standin {

struct SmtpMailRecord {
    QString authUser;
    QString mailFrom;
    QStringList recipients;
    QByteArray data; // the message as sent, dot-stuffing undone

    // The first header of that name, unfolded, as it stands in the message.
    QByteArray header(const QByteArray &name) const;
    // The file names of the attachments (filename="..." of each part).
    QStringList attachmentNames() const;
};

// A certificate authority of the test and a certificate it signed, all PEM.
struct TestPki {
    QByteArray caCert;
    QByteArray serverCert;
    QByteArray serverKey;
    static TestPki make(const QString &caName);
};

class SmtpServer : public QObject {
    Q_OBJECT
public:
    SmtpServer(QString user, QString password, QObject *parent = nullptr);
    ~SmtpServer() override;

    bool start();
    quint16 port() const;
    // The PEM file of this server's authority (what a client must trust).
    QString caFile() const;
    // The PEM file of an unrelated authority (a client trusting it must refuse the server).
    QString otherCaFile() const;

    const QList<SmtpMailRecord> &mails() const { return m_mails; }
    // Failed AUTH attempts so far.
    int authFailures() const { return m_authFailures; }

private:
    struct Session;
    void onConnection();
    void onLine(Session &s, const QByteArray &line);
    QString m_user;
    QString m_password;
    QTemporaryDir m_dir;
    std::unique_ptr<QSslServer> m_server;
    QList<SmtpMailRecord> m_mails;
    int m_authFailures = 0;
};

} // namespace standin
