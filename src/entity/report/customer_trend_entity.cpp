#include "entity/report/customer_trend_entity.h"

#include "json/json_record.h"

JSON_RECORD(CustomerTrendData,
    F("Lazy_count", lazyCount),
    F("all_count", allCount),
    F("date", date),
    F("new_count", newCount),
    F("new_trade_count", newTradeCount),
    F("trade_count", tradeCount));

JSON_ENVELOPE(CustomerTrendEntity);
