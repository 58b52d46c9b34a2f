#include "entity/base/goods_sku_entity.h"

#include "entity/record_alias.h"
#include "json/json_record.h"

static JsonRecordAlias<BaseListData> s_goodsSkuDataColor("GoodsSkuDataColor");
static JsonRecordAlias<BaseListData> s_goodsSkuDataSize("GoodsSkuDataSize");
static JsonRecordAlias<BaseListData> s_goodsSkuDataAttrAttrList("GoodsSkuDataAttrAttrList");

JSON_RECORD(GoodsSkuDataSpec,
    F("id", id),
    F("name", name),
    F("unit_rate", unitRate));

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
