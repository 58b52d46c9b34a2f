#pragma once
// The values of one attribute type held by a goods.
#include "json/json_record_traits.h"

struct GoodsAttrData {
    std::optional<qint64> attrId;
    std::optional<QString> names; // the values' names as one text
    std::optional<qint64> typeId;
    std::optional<QString> typeName;
};
JSON_RECORD_DECL(GoodsAttrData);

struct GoodsAttrEntity {
    std::optional<QList<GoodsAttrData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(GoodsAttrEntity);
