#pragma once
// The values of attribute types ("base/attr/list", "base/std/attr"); also the "attr_list" and
// "goods_attr" rows of goods saves.
#include "json/json_envelope.h"

struct AttrData {
    std::optional<qint64> id; // unset
    std::optional<QString> name;
    std::optional<qint64> sortId;
    std::optional<bool> sys;
    std::optional<qint64> typeId;
    std::optional<bool> std;
    bool select = false; // chosen in the attribute picker
};
JSON_RECORD_DECL(AttrData);

using AttrEntity = JsonEnvelope<QList<AttrData>>;
JSON_RECORD_DECL(AttrEntity);
