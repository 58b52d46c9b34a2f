#include "entity/base/goods_sku_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsSkuDataColor,
    F("id", id),
    F("name", name));

JSON_RECORD(GoodsSkuDataSize,
    F("id", id),
    F("name", name));

JSON_RECORD(GoodsSkuDataSpec,
    F("id", id),
    F("name", name),
    F("unit_rate", unitRate));

JSON_RECORD(GoodsSkuDataAttrAttrList,
    F("id", id),
    F("name", name));

JSON_RECORD(GoodsSkuDataAttr,
    F("attr_list", attrList),
    F("type_id", typeId),
    F("type_name", typeName));

JSON_RECORD(GoodsSkuData,
    F("color", color),
    F("size", size),
    F("spec", spec),
    F("attr", attr));

JSON_ENVELOPE(GoodsSkuEntity);
