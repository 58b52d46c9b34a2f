#pragma once
// The stand-in's in-memory records: named collections of JSON objects with ids.
// GET reads (filters, search, sort, pages), POST creates with a new id, PUT updates,
// DELETE removes by "id" or "id_list".
#include "standin_protocol.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

namespace standin {

using Json = nlohmann::ordered_json;

struct Collection {
    QString idKey = QStringLiteral("id");
    QList<Json> rows;
    qint64 nextId = 1;
};

struct QueryResult {
    QList<Json> rows;  // the page asked for
    qsizetype total = 0; // rows that matched before paging
};

class Store {
public:
    Collection &collection(const QString &name);
    bool has(const QString &name) const { return m_collections.contains(name); }
    // Adds rows as they are, a row whose id an earlier seed of the collection holds in place of
    // that row; the next id moves past them.
    void seed(const QString &name, const QList<Json> &rows, const QString &idKey = QStringLiteral("id"));

    // Query keys that are not filters: paging, search, sort, signature and id_list.
    QueryResult select(const QString &name, const QueryItems &query, const QStringList &searchFields) ;
    // A new id unless the object carries one that exists (then it updates).
    Json create(const QString &name, Json object);
    // Absent when the object has no id or no row has it.
    std::optional<Json> update(const QString &name, const Json &object);
    // Number of rows removed.
    int remove(const QString &name, const QList<QString> &ids);
    std::optional<Json> find(const QString &name, const QString &id);

    // The text form of a scalar for comparisons ("1" equals 1).
    static QString text(const Json &v);

    // Keeps a copy of one stored record (false when there is none) for changedSince.
    bool snapshot(const QString &name, const QString &id);
    // The fields of the record that differ from its snapshot, field by field ("key: before →
    // after"; a number equals the same number of another kind), the keys in ignore aside;
    // empty when equal. A record without a snapshot, or gone, is one entry.
    QStringList changedSince(const QString &name, const QString &id, const QStringList &ignore = {});

    // Every collection with its id key, next id and rows; fromJson puts the collections it
    // holds in place of the ones of the same name (a store kept in a folder, read at a restart).
    Json toJson() const;
    void fromJson(const Json &saved);

private:
    QHash<QString, Collection> m_collections;
    QHash<QString, Json> m_snapshots; // "name/id" → the record as it was
};

} // namespace standin
