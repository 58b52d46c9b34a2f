#include "entity/report/goods_tp_count_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsTpCountData,
    F("count", count),
    F("qty", qty),
    F("total", total),
    F("tp_name", tpName).unset());

JSON_ENVELOPE(GoodsTpCountEntity);
