#include "entity/mall/mall_reach_entity.h"

#include "json/json_record.h"

JSON_RECORD(MallReachGoodsList,
    F("code", code),
    F("color_count", colorCount),
    F("def_price", defPrice),
    F("id", id),
    F("name", name),
    F("photo", photo),
    F("size_count", sizeCount),
    F("spec_count", specCount));

JSON_RECORD(MallReachReach,
    F("reach", reach),
    F("reach_type", reachType),
    F("reduce", reduce),
    F("reduce_type", reduceType));

JSON_RECORD(MallReachEntity,
    F("begin_date", beginDate),
    F("create_time", createTime),
    F("end_date", endDate),
    F("firm_id", firmId),
    F("goods_list", goodsList),
    F("id", id),
    F("name", name),
    F("reach", reach),
    F("repeat_other_promote", repeatOtherPromote),
    F("select_goods_type", selectGoodsType),
    F("status", status),
    F("tp_list", tpList),
    F("user_id", userId));
