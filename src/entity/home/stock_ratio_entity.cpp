#include "entity/home/stock_ratio_entity.h"

#include "json/json_record.h"

JSON_RECORD(StockRatioData,
    F("classId", classId),
    F("class_name", className),
    F("stock_qty", stockQty),
    F("stock_total", stockTotal),
    F("whse_id", whseId),
    F("whse_name", whseName));

JSON_ENVELOPE(StockRatioEntity);
