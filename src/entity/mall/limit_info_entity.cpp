#include "entity/mall/limit_info_entity.h"

#include "json/json_record.h"

JSON_RECORD(LimitInfoDataDiscount,
    F("discount", discount),
    F("level_id", levelId),
    F("level_name", levelName));

JSON_RECORD(LimitInfoData,
    F("begin_date", beginDate),
    F("create_time", createTime),
    F("day_begin_time", dayBeginTime),
    F("day_end_time", dayEndTime),
    F("discount", discount),
    F("end_date", endDate),
    F("firm_id", firmId),
    F("id", id),
    F("name", name),
    F("repeat_days", repeatDays),
    F("repeat_type", repeatType),
    F("select_goods_type", selectGoodsType),
    F("status", status),
    F("tp_list", tpList),
    F("user_id", userId));

JSON_ENVELOPE(LimitInfoEntity);
