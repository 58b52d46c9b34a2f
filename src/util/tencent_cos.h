#pragma once
// TencentCos: the cloud object store of the current region. The firm service issues the
// authorisation value for writing each key and deletes objects on the client's behalf; the
// bytes go straight to the store with a plain HTTP PUT (no signature, no token).
//
// The authorisation values are secrets: they are never logged or shown.
#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

class QNetworkAccessManager;

// What one object is made of: a local file path or the bytes themselves.
using UploadData = std::variant<QString, QByteArray>;

// Object key → data, in insertion order (the order the objects are stored in).
class UploadMap {
public:
    void insert(const QString &key, UploadData data);
    bool contains(const QString &key) const;
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    QStringList keys() const;
    const QList<QPair<QString, UploadData>> &items() const { return m_items; }

private:
    QList<QPair<QString, UploadData>> m_items;
};

class TencentCos {
public:
    static TencentCos &instance();

    // The authorisation value for a PUT of the key; "" when none came.
    QCoro::Task<QString> getCosSign(QString key);
    // Key → authorisation value: empty without keys or when the request failed, absent when
    // the answer carried none.
    QCoro::Task<std::optional<QHash<QString, QString>>> getCosSignList(QStringList keys);
    // Stores one object from filePath (when not empty) or bytes; true on status 200.
    QCoro::Task<bool> upload(QString key, std::optional<QByteArray> bytes, QString filePath = QString());
    // Stores every object of the map; true only when every one was stored (all PUTs are
    // awaited). An empty map is true.
    QCoro::Task<bool> uploadList(UploadMap map);
    // Asks the service to delete the objects; true when it confirmed. An empty list is false
    // and sends nothing.
    QCoro::Task<bool> deleteKeys(QStringList keys);

    // The store address of a key in the current region.
    static QString objectUrl(const QString &key);
    // Reads the data of one object: the file's bytes, or the bytes as they are. Absent when
    // the file cannot be read.
    static std::optional<QByteArray> readData(const UploadData &data);

private:
    TencentCos();
    // One PUT with the issued value; false on any status but 200 or a transport failure.
    QCoro::Task<bool> put(QString key, QByteArray body, QString authorization);
    QNetworkAccessManager *m_client;
};
