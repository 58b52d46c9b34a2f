#include "entity/mall/mall_limit_entity.h"

#include "json/json_record.h"

JSON_RECORD(MallLimitGoodsList,
    F("code", code),
    F("def_price", defPrice),
    F("default_spec_id", defaultSpecId),
    F("id", id),
    F("name", name),
    F("cart_price", cartPrice),
    F("photo", photo),
    F("stock_qty", stockQty));

JSON_RECORD(MallLimitEntity,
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
    F("select_goods_type", selectGoodsType),
    F("status", status),
    F("user_id", userId));
