#include "entity/report/customer_trend_detail_entity.h"

#include "json/json_record.h"

JSON_RECORD(CustomerTrendDetailData,
    F("create_time", createTime),
    F("final_total", finalTotal),
    F("id", id),
    F("img", img),
    F("name", name),
    F("recent_date", recentDate),
    F("tel", tel));

JSON_ENVELOPE(CustomerTrendDetailEntity);
