#include "entity/report/goods_stock_distribute_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsStockDistributeData,
    F("price", price),
    F("qty", qty),
    F("total", total),
    F("whse_id", whseId),
    F("whse_name", whseName),
    F("order_qty", orderQty));

JSON_ENVELOPE(GoodsStockDistributeEntity);
