#pragma once
// JsonConvertClassCollection: record type name -> reader, for conversions that know only the
// name. Records add themselves from their own .cpp (JSON_RECORD / JSON_FIELDS register at
// library load); nobody edits a central list. Lookups compare whole names exactly.
#include "json/json_value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <any>

struct JsonRecordDesc;

class JsonConvertClassCollection {
public:
    // Reads one JSON object into a new record held in the std::any. May throw JsonError (a
    // malformed list inside the object); JsonConvert catches it.
    using Reader = std::any (*)(const Json &);

    struct Entry {
        Reader reader = nullptr;
        const JsonRecordDesc *desc = nullptr; // the record's field table (jsonCheckTable checks it)
    };

    static const JsonConvertClassCollection &instance();

    bool containsKey(const QString &typeName) const { return m_entries.contains(typeName); }
    // The reader under exactly that name, or nullptr.
    Reader operator[](const QString &typeName) const {
        const auto it = m_entries.constFind(typeName);
        return it == m_entries.cend() ? nullptr : it->reader;
    }
    qsizetype size() const { return m_entries.size(); }
    // Registered names, in the order of knownTypeNames (unknown names last).
    QStringList names() const;
    // The record's description under exactly that name, or nullptr.
    const JsonRecordDesc *desc(const QString &typeName) const { return m_entries.value(typeName).desc; }

    // Every record type name the entity headers declare (made from them at build time).
    static const QStringList &knownTypeNames();

    // Called by the registration macros during static initialisation only.
    static bool add(const JsonRecordDesc &desc);

private:
    JsonConvertClassCollection() = default;
    static JsonConvertClassCollection &mutableInstance();
    QHash<QString, Entry> m_entries;
};
