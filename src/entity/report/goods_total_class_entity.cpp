#include "entity/report/goods_total_class_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsTotalClassData,
    F("cls", cls).unset(),
    F("count", count).unset(),
    F("id", id).unset(),
    F("name", name).unset(),
    F("code", code).unset(),
    F("par_id", parId).unset(),
    F("price", price),
    F("profit", profit).unset(),
    F("qty", qty).unset(),
    F("total", total).unset(),
    F("unit_name", unitName).unset(),
    F("photo", photo).unset(),
    F("dual_qty", dualQty));

JSON_ENVELOPE(GoodsTotalClassEntity);
