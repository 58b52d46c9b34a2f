#pragma once
// Every attribute type with its values ("base/attr/package"), for the attribute filters; the
// goods list filter stores its chosen values in this form under "attr_list".
#include "json/json_envelope.h"

struct AttrPackageDataAttrList {
    std::optional<qint64> id; // unset
    std::optional<QString> name;
    bool select = false; // chosen in a filter
};
JSON_RECORD_DECL(AttrPackageDataAttrList);

struct AttrPackageData {
    QList<AttrPackageDataAttrList> attrList;
    std::optional<qint64> typeId;
    std::optional<QString> typeName;
};
JSON_RECORD_DECL(AttrPackageData);

using AttrPackageEntity = JsonEnvelope<QList<AttrPackageData>>;
JSON_RECORD_DECL(AttrPackageEntity);
