#include "entity/mall/reach_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(ReachListData,
    F("begin_date", beginDate),
    F("create_time", createTime),
    F("end_date", endDate),
    F("firm_id", firmId),
    F("id", id),
    F("name", name),
    F("select_goods_type", selectGoodsType),
    F("status", status),
    F("tp_list", tpList),
    F("user_id", userId),
    F("repeat_other_promote", repeatOtherPromote));

JSON_ENVELOPE(ReachListEntity);
