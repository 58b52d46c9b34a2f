#include "entity/report/stock_warn_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(StockWarnListData,
    F("code", code),
    F("id", id),
    F("lower_limit", lowerLimit),
    F("name", name),
    F("photo", photo),
    F("qty", qty),
    F("upper_limit", upperLimit),
    F("whse_id", whseId),
    F("whse_name", whseName),
    F("unit_name", unitName),
    F("order_qty", orderQty));

JSON_ENVELOPE(StockWarnListEntity);
