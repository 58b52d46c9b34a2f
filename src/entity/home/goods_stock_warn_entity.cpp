#include "entity/home/goods_stock_warn_entity.h"

#include "entity/home/goods_stock_warn_fields.h"
#include "entity/record_alias.h"

JSON_RECORD_OF(GoodsStockWarnDataUpperList, GoodsStockWarnDataUpperList);

static JsonRecordAlias<GoodsStockWarnDataUpperList> s_goodsStockWarnDataLowerList("GoodsStockWarnDataLowerList");

JSON_RECORD(GoodsStockWarnData,
    F("lower_list", lowerList),
    F("upper_list", upperList));

JSON_ENVELOPE(GoodsStockWarnEntity);
