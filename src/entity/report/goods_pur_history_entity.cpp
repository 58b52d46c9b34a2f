#include "entity/report/goods_pur_history_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsPurHistoryData,
    F("date", date),
    F("id", id).unset(),
    F("qty", qty),
    F("total", total),
    F("tp_id", tpId),
    F("tp_name", tpName),
    F("type_id", typeId).unset(),
    F("dual_qty", dualQty));

JSON_ENVELOPE(GoodsPurHistoryEntity);
