#include "entity/mall/mall_coupon_entity.h"

#include "json/json_record.h"

JSON_RECORD(MallCouponData,
    F("begin_date", beginDate),
    F("end_date", endDate),
    F("firm_id", firmId),
    F("id", id),
    F("name", name),
    F("reach", reach),
    F("reduce", reduce),
    F("stock", stock),
    F("tp_limit", tpLimit));

JSON_RECORD(MallCouponEntity,
    F("color_style", colorStyle),
    F("data", data),
    F("show_all", showAll).unset());
