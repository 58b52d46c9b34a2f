#include "entity/report/stock_goods_sn_entity.h"

#include "json/json_record.h"

JSON_RECORD(StockGoodsSnEntity,
    F("data", data),
    F("msg", msg),
    F("retCode", retCode));
