#include "entity/home/sale_trend_entity.h"

#include "json/json_record.h"

JSON_RECORD(SaleTrendData,
    F("cash_money", cashMoney),
    F("date", date),
    F("id", id),
    F("sale_total", saleTotal));

JSON_ENVELOPE(SaleTrendEntity);
