#pragma once
// The values of one attribute type held by a goods.
#include "json/json_envelope.h"

struct GoodsAttrData {
    std::optional<qint64> attrId;
    std::optional<QString> names; // the values' names as one text
    std::optional<qint64> typeId;
    std::optional<QString> typeName;
};
JSON_RECORD_DECL(GoodsAttrData);

using GoodsAttrEntity = JsonEnvelope<QList<GoodsAttrData>>;
JSON_RECORD_DECL(GoodsAttrEntity);
