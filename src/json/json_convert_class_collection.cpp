#include "json/json_convert_class_collection.h"

#include "json/json_field_table.h"

#include <QDebug>

JsonConvertClassCollection &JsonConvertClassCollection::mutableInstance() {
    static JsonConvertClassCollection registry;
    return registry;
}

const JsonConvertClassCollection &JsonConvertClassCollection::instance() { return mutableInstance(); }

bool JsonConvertClassCollection::add(const JsonRecordDesc &desc) {
    const char *typeName = desc.typeName;
    auto &entries = mutableInstance().m_entries;
    const QString name = QString::fromLatin1(typeName);
    if (entries.contains(name)) {
        qWarning("JsonConvertClassCollection: %s registered twice, the first one stays", typeName);
        return false;
    }
    if (!knownTypeNames().contains(name))
        qWarning("JsonConvertClassCollection: %s is no record type of the service", typeName);
    entries.insert(name, Entry{desc.readAny, &desc});
    return true;
}

QStringList JsonConvertClassCollection::names() const {
    QStringList out;
    for (const auto &n : knownTypeNames())
        if (m_entries.contains(n))
            out << n;
    QStringList others;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (!knownTypeNames().contains(it.key()))
            others << it.key();
    others.sort();
    return out + others;
}
