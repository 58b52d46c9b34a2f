#include "entity/report/sale_trend_detail_entity.h"

#include "json/json_record.h"

JSON_RECORD(SaleTrendDetailData,
    F("cart_total", cartTotal),
    F("cash_money", cashMoney),
    F("code", code),
    F("date", date),
    F("id", id).unset(),
    F("qty", qty),
    F("type_id", typeId).unset(),
    F("summary", summary));

JSON_ENVELOPE(SaleTrendDetailEntity);
