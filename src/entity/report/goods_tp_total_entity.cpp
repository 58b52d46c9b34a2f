#include "entity/report/goods_tp_total_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsTpTotalData,
    F("back_count", backCount).unset(),
    F("back_qty", backQty).unset(),
    F("back_total", backTotal).unset(),
    F("name", name).unset(),
    F("price", price).unset(),
    F("profit", profit).unset(),
    F("sale_count", saleCount).unset(),
    F("sale_qty", saleQty).unset(),
    F("sale_total", saleTotal).unset(),
    F("tp_id", tpId).unset(),
    F("level_name", levelName).unset(),
    F("img", img),
    F("tel", tel),
    F("debt", debt));

JSON_ENVELOPE(GoodsTpTotalEntity);
