#pragma once
#include "entity/mall/promote_row_head.h"
#include "json/json_record.h"

JSON_PART(PromoteRowHead,
    F("begin_date", beginDate),
    F("create_time", createTime),
    F("day_begin_time", dayBeginTime),
    F("day_end_time", dayEndTime),
    F("end_date", endDate),
    F("firm_id", firmId),
    F("id", id),
    F("name", name),
    F("repeat_days", repeatDays),
    F("repeat_type", repeatType));
