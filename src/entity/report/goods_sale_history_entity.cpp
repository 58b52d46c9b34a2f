#include "entity/report/goods_sale_history_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsSaleHistoryData,
    F("date", date).unset(),
    F("id", id).unset(),
    F("profit", profit).unset(),
    F("qty", qty),
    F("total", total).unset(),
    F("tp_id", tpId),
    F("tp_name", tpName),
    F("type_id", typeId).unset(),
    F("summary", summary),
    F("dual_qty", dualQty));

JSON_ENVELOPE(GoodsSaleHistoryEntity);
