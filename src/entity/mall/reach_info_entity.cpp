#include "entity/mall/reach_info_entity.h"

#include "json/json_record.h"

JSON_RECORD(ReachInfoDataReach,
    F("reach", reach),
    F("reach_type", reachType),
    F("reduce", reduce),
    F("reduce_type", reduceType));

JSON_RECORD(ReachInfoData,
    F("begin_date", beginDate),
    F("create_time", createTime),
    F("end_date", endDate),
    F("firm_id", firmId),
    F("id", id),
    F("name", name),
    F("reach", reach),
    F("repeat_other_promote", repeatOtherPromote),
    F("select_goods_type", selectGoodsType),
    F("status", status),
    F("tp_list", tpList),
    F("user_id", userId));

JSON_ENVELOPE(ReachInfoEntity);
