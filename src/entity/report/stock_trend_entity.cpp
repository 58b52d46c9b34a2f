#include "entity/report/stock_trend_entity.h"

#include "json/json_record.h"

JSON_RECORD(StockTrendDataOrderList,
    F("date", date),
    F("qty", qty));

JSON_RECORD(StockTrendData,
    F("date", date),
    F("id", id).unset(),
    F("name", name),
    F("code", code),
    F("order_list", orderList),
    F("stock_qty", stockQty),
    F("unit_name", unitName),
    F("avg_sale", avgSale),
    F("upper_limit", upperLimit),
    F("lower_limit", lowerLimit));

JSON_ENVELOPE(StockTrendEntity);
