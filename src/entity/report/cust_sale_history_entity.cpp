#include "entity/report/cust_sale_history_entity.h"

#include "json/json_record.h"

JSON_RECORD(CustSaleHistoryData,
    F("date", date),
    F("id", id).unset(),
    F("qty", qty),
    F("total", total),
    F("profit", profit),
    F("tp_id", tpId),
    F("tp_name", tpName),
    F("type_id", typeId).unset(),
    F("summary", summary),
    F("dual_qty", dualQty));

JSON_ENVELOPE(CustSaleHistoryEntity);
