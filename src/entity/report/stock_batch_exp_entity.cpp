#include "entity/report/stock_batch_exp_entity.h"

#include "json/json_record.h"

JSON_RECORD(StockBatchExpData,
    F("batch_code", batchCode),
    F("exp_days", expDays),
    F("goods_code", goodsCode),
    F("goods_id", goodsId),
    F("goods_name", goodsName),
    F("goods_photo", goodsPhoto),
    F("price", price),
    F("prod_date", prodDate),
    F("exp_date", expDate),
    F("qty", qty),
    F("sum_qty", sumQty),
    F("sum_total", sumTotal),
    F("total", total),
    F("warn_days", warnDays),
    F("whse_id", whseId),
    F("whse_name", whseName),
    F("valid_days", validDays));

JSON_ENVELOPE(StockBatchExpEntity);
