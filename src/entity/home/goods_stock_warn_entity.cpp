#include "entity/home/goods_stock_warn_entity.h"

#include "entity/record_alias.h"
#include "json/json_record.h"

JSON_RECORD(GoodsStockWarnDataUpperList,
    F("code", code),
    F("id", id),
    F("lower_limit", lowerLimit),
    F("name", name),
    F("photo", photo),
    F("qty", qty),
    F("upper_limit", upperLimit),
    F("whse_id", whseId),
    F("whse_name", whseName));

static JsonRecordAlias<GoodsStockWarnDataUpperList> s_goodsStockWarnDataLowerList("GoodsStockWarnDataLowerList");

JSON_RECORD(GoodsStockWarnData,
    F("lower_list", lowerList),
    F("upper_list", upperList));

JSON_ENVELOPE(GoodsStockWarnEntity);
