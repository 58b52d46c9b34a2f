#pragma once
// The object store and image host of the stand-in: the service routes that issue write
// authorisations ("other/cos/sign", "other/cos/sign_list") and delete objects
// ("other/cos/delete"), the store's PUT at "<region>/store/<key>" that checks the issued
// "Authorization" for that key and method, and the image host's GET at "/<key>".
//
//   auto &cos = standin::objectStore(server);   // installs the routes once
//   cos.failKey("goods/1001/");                 // PUTs of matching keys answer 500
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace standin {

class Server;

class ObjectStore : public QObject {
    Q_OBJECT
public:
    explicit ObjectStore(Server &server);

    // Stored objects by key.
    const QHash<QString, QByteArray> &objects() const { return m_objects; }
    void put(const QString &key, const QByteArray &bytes) { m_objects.insert(key, bytes); }
    // Every PUT that reached the store, with its key and status.
    struct Put {
        QString key;
        int status = 0;
    };
    const QList<Put> &puts() const { return m_puts; }

    // PUTs of keys beginning with prefix answer this status (until cleared).
    void failKey(const QString &prefix, int status = 500) { m_failing.insert(prefix, status); }
    // The sign list answers at most this many values (-1: all).
    void setSignListLimit(int limit) { m_signListLimit = limit; }
    void clearFailures();

    // The authorisation value the service issues for a method and key at a time (seconds).
    QString authorization(const QString &method, const QString &key, qint64 nowSec) const;
    // Whether a value authorises the method on the key now.
    bool authorizes(const QByteArray &value, const QString &method, const QString &key, qint64 nowSec) const;

private:
    static bool validKey(const QString &key);
    QByteArray m_secretKey;
    QString m_secretId;
    QHash<QString, QByteArray> m_objects;
    QList<Put> m_puts;
    QHash<QString, int> m_failing;
    int m_signListLimit = -1;
};

// The server's object store, installed on first use.
ObjectStore &objectStore(Server &server);

} // namespace standin
