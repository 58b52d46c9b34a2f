#include "entity/other/report_stock_detail_entity.h"

#include "json/json_record.h"

JSON_RECORD(ReportStockDetailData,
    F("color_id", colorId).unset(),
    F("dual_qty", dualQty).unset(),
    F("firm_id", firmId).unset(),
    F("goods_id", goodsId).unset(),
    F("id", id).unset(),
    F("price", price).unset(),
    F("qty", qty).unset(),
    F("size_id", sizeId).unset(),
    F("spec_id", specId).unset(),
    F("total", total).unset(),
    F("whse_id", whseId).unset());

JSON_ENVELOPE(ReportStockDetailEntity);
