#include "entity/mall/mall_coupon_entity.h"

#include "entity/mall/json_list_with_holes.h"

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

JSON_FIELDS(MallCouponEntity,
    F("color_style", colorStyle),
    F("data", data),
    F("show_all", showAll).unset());
JSON_READER(MallCouponEntity, json) {
    return jsonReadWithHoles<MallCouponEntity>(json, {"data"}, [&](MallCouponEntity &r) {
        jsonReadListWithHoles<MallCouponEntity>(r.data, json, "data");
    });
}
JSON_WRITER(MallCouponEntity, record) { return jsonWriteFields(record); }
