#include "entity/mall/mall_reach_entity.h"

#include "entity/record_alias.h"
#include "json/json_record.h"

static JsonRecordAlias<MallCategoryGoodsList> s_mallReachGoodsList("MallReachGoodsList");
static JsonRecordAlias<ReachInfoDataReach> s_mallReachReach("MallReachReach");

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
