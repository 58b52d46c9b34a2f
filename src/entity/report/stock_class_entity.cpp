#include "entity/report/stock_class_entity.h"

#include "json/json_record.h"

JSON_RECORD(StockClassData,
    F("cls", cls).unset(),
    F("code", code).unset(),
    F("count", count).unset(),
    F("id", id).unset(),
    F("name", name).unset(),
    F("par_id", parId).unset(),
    F("photo", photo).unset(),
    F("price", price).unset(),
    F("qty", qty).unset(),
    F("total", total).unset(),
    F("unit_name", unitName).unset(),
    F("dual_qty", dualQty));

JSON_ENVELOPE(StockClassEntity);
