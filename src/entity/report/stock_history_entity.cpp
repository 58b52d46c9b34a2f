#include "entity/report/stock_history_entity.h"

#include "json/json_record.h"

JSON_RECORD(StockHistoryData,
    F("bill_id", billId),
    F("bill_type_id", billTypeId).unset(),
    F("bill_type_name", billTypeName),
    F("comment", comment),
    F("summary", summary),
    F("firm_id", firmId),
    F("goods_id", goodsId),
    F("owner_id", ownerId),
    F("price", price),
    F("profit", profit),
    F("qty", qty),
    F("time", time),
    F("total", total),
    F("tp_id", tpId),
    F("whse_id", whseId),
    F("whse_name", whseName),
    F("bill_date", billDate),
    F("bill_code", billCode),
    F("type_id", typeId),
    F("dual_qty", dualQty),
    F("order_qty", orderQty));

JSON_ENVELOPE(StockHistoryEntity);
