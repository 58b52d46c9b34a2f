#pragma once
// The SKU axes of one goods: colours, sizes, specifications and attributes.
#include "entity/base/base_list_entity.h"
#include "json/json_envelope.h"

// An SKU's colour, size and attribute values are base-data list rows.
using GoodsSkuDataColor = BaseListData;
using GoodsSkuDataSize = BaseListData;

struct GoodsSkuDataSpec {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<double> unitRate; // no default rate here
};
JSON_RECORD_DECL(GoodsSkuDataSpec);

using GoodsSkuDataAttrAttrList = BaseListData;

struct GoodsSkuDataAttr {
    std::optional<QList<GoodsSkuDataAttrAttrList>> attrList;
    std::optional<qint64> typeId;
    std::optional<QString> typeName;
};
JSON_RECORD_DECL(GoodsSkuDataAttr);

struct GoodsSkuData {
    std::optional<QList<GoodsSkuDataColor>> color;
    std::optional<QList<GoodsSkuDataSize>> size;
    std::optional<QList<GoodsSkuDataSpec>> spec;
    std::optional<QList<GoodsSkuDataAttr>> attr;
};
JSON_RECORD_DECL(GoodsSkuData);

using GoodsSkuEntity = JsonEnvelope<GoodsSkuData>;
JSON_RECORD_DECL(GoodsSkuEntity);
