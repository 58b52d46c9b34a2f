#include "entity/mall/special_info_entity.h"

#include "json/json_record.h"

JSON_RECORD(SpecialInfoData,
    F("begin_date", beginDate),
    F("create_time", createTime),
    F("day_begin_time", dayBeginTime),
    F("day_end_time", dayEndTime),
    F("end_date", endDate),
    F("firm_id", firmId),
    F("goods_id_list", goodsIdList),
    F("id", id),
    F("name", name),
    F("repeat_days", repeatDays),
    F("repeat_type", repeatType),
    F("status", status),
    F("tp_list", tpList),
    F("user_id", userId));

JSON_ENVELOPE(SpecialInfoEntity);
