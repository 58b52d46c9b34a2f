#include "entity/report/stock_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(StockListDataWhseList,
    F("whse_id", whseId).unset(),
    F("whse_name", whseName),
    F("whse_qty", whseQty));

JSON_RECORD(StockListDataSpecList,
    F("id", id),
    F("name", name),
    F("unit_rate", unitRate));

JSON_RECORD(StockListData,
    F("barcode", barcode),
    F("code", code),
    F("color_name", colorName),
    F("def_price", defPrice),
    F("dual_name", dualName),
    F("id", id).unset(),
    F("name", name),
    F("order_qty", orderQty),
    F("photo", photo),
    F("size_name", sizeName),
    F("spec_name", specName),
    F("stock_dual_qty", stockDualQty),
    F("stock_price", stockPrice),
    F("stock_qty", stockQty),
    F("stock_total", stockTotal),
    F("sum_qty", sumQty),
    F("unit_name", unitName),
    F("unit_type", unitType),
    F("update_time", updateTime),
    F("whse_list", whseList),
    F("sn_code", snCode),
    F("batch_code", batchCode),
    F("prod_date", prodDate),
    F("spec_list", specList));

JSON_ENVELOPE(StockListEntity);
