#pragma once
// The lines of a stock warning row, shared by the records that extend it.
#include "entity/home/goods_stock_warn_entity.h"
#include "json/json_record.h"

JSON_PART(GoodsStockWarnDataUpperList,
    F("code", code),
    F("id", id),
    F("lower_limit", lowerLimit),
    F("name", name),
    F("photo", photo),
    F("qty", qty),
    F("upper_limit", upperLimit),
    F("whse_id", whseId),
    F("whse_name", whseName));
