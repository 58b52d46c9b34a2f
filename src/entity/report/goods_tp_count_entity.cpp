#include "entity/report/goods_tp_count_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsTpCountData,
    F("count", count),
    F("qty", qty),
    F("total", total),
    F("tp_name", tpName).unset());

JSON_RECORD(GoodsTpCountEntity,
    F("data", data).unset(),
    F("msg", msg).unset(),
    F("retCode", retCode).unset());
