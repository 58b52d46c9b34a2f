#include "entity/mall/coupon_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(CouponListData,
    F("begin_date", beginDate),
    F("comment", comment),
    F("create_time", createTime),
    F("end_date", endDate),
    F("firm_id", firmId),
    F("id", id),
    F("name", name),
    F("reach", reach),
    F("reduce", reduce),
    F("expire", expire),
    F("select_goods_type", selectGoodsType),
    F("stock", stock),
    F("tp_count", tpCount),
    F("tp_limit", tpLimit),
    F("tp_list", tpList),
    F("user_id", userId));

JSON_ENVELOPE(CouponListEntity);
