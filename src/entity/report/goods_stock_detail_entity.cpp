#include "entity/report/goods_stock_detail_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsStockDetailData,
    F("color_id", colorId),
    F("firm_id", firmId),
    F("goods_id", goodsId),
    F("id", id),
    F("price", price),
    F("qty", qty),
    F("size_id", sizeId),
    F("spec_id", specId),
    F("total", total),
    F("whse_id", whseId),
    F("dual_qty", dualQty),
    F("order_qty", orderQty));

JSON_ENVELOPE(GoodsStockDetailEntity);
