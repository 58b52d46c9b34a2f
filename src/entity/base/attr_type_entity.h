#pragma once
// The goods attribute types ("base/attr/type"), such as material or season.
#include "json/json_envelope.h"

struct AttrTypeData {
    std::optional<QString> attrNames; // the type's values as one text
    std::optional<qint64> classId;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<bool> valid;
    std::optional<qint64> stdId;
    bool multi = false; // several values of the type may be chosen for one goods
};
JSON_RECORD_DECL(AttrTypeData);

using AttrTypeEntity = JsonEnvelope<QList<AttrTypeData>>;
JSON_RECORD_DECL(AttrTypeEntity);
