#include "entity/mall/mall_home_entity.h"

#include "json/json_record.h"

JSON_RECORD(MallHomeData,
    F("id", id),
    F("widget_id", widgetId),
    F("type_id", typeId),
    F("status", status),
    F("type_name", typeLabel),
    F("type_name", typeName),
    F("goods_cols", goodsCols),
    F("goods_rows", goodsRows),
    F("widget", widget).any());

JSON_ENVELOPE(MallHomeEntity);
