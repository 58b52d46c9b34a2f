#include "entity/mall/mall_special_entity.h"

#include "entity/record_alias.h"
#include "json/json_record.h"

static JsonRecordAlias<MallCategoryGoodsList> s_mallSpecialGoodsList("MallSpecialGoodsList");

JSON_RECORD(MallSpecialEntity,
    F("begin_date", beginDate),
    F("create_time", createTime),
    F("day_begin_time", dayBeginTime),
    F("day_end_time", dayEndTime),
    F("end_date", endDate),
    F("firm_id", firmId),
    F("goods_list", goodsList),
    F("id", id),
    F("name", name),
    F("repeat_days", repeatDays),
    F("repeat_type", repeatType),
    F("status", status),
    F("tp_list", tpList),
    F("user_id", userId));
