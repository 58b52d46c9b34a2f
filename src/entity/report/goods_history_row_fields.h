#pragma once
#include "entity/report/goods_history_row.h"
#include "json/json_record.h"

JSON_PART(GoodsHistoryRow,
    F("date", date),
    F("id", id).unset(),
    F("qty", qty),
    F("total", total),
    F("tp_id", tpId),
    F("tp_name", tpName),
    F("type_id", typeId).unset());
