#pragma once
// The print field catalogue: everything that can be printed on a bill template, in groups. Group
// names and field titles are each read twice: the shown text, which the catalogue's loader
// replaces, and the service's own.
#include "json/json_envelope.h"

struct PrtFieldDataFieldList {
    std::optional<QString> entity;
    std::optional<qint64> id;
    QString key;
    QString pivotKey;
    std::optional<QString> style;
    std::optional<QString> subEntity;
    std::optional<bool> tabField;
    std::optional<QString> title;
    std::optional<QString> rawTitle;
    QString exKey;
};
JSON_RECORD_DECL(PrtFieldDataFieldList);

struct PrtFieldData {
    QList<PrtFieldDataFieldList> fieldList;
    std::optional<bool> tabField;
    std::optional<QString> typeName;
    std::optional<QString> rawTypeName;
};
JSON_RECORD_DECL(PrtFieldData);

using PrtFieldEntity = JsonEnvelope<QList<PrtFieldData>>;
JSON_RECORD_DECL(PrtFieldEntity);
