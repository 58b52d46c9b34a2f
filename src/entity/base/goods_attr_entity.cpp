#include "entity/base/goods_attr_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsAttrData,
    F("attr_id", attrId),
    F("names", names),
    F("type_id", typeId),
    F("type_name", typeName));

JSON_ENVELOPE(GoodsAttrEntity);
