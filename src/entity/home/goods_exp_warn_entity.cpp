#include "entity/home/goods_exp_warn_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsExpWarnData,
    F("batch_code", batchCode),
    F("exp_days", expDays),
    F("expire_days", expireDays),
    F("goods_code", goodsCode),
    F("goods_id", goodsId),
    F("goods_name", goodsName),
    F("goods_photo", goodsPhoto),
    F("prod_date", prodDate),
    F("stock_qty", stockQty),
    F("warn_days", warnDays),
    F("whse_id", whseId),
    F("whse_name", whseName));

JSON_ENVELOPE(GoodsExpWarnEntity);
