#include "entity/report/stock_info_entity.h"

#include "entity/record_alias.h"
#include "json/json_record.h"

static JsonRecordAlias<SpecData> s_stockSpecData("StockSpecData");

JSON_RECORD(StockInfoDataWhseListDetailBatchList,
    F("code", code),
    F("detail_id", detailId),
    F("exp_date", expDate),
    F("firm_id", firmId),
    F("id", id),
    F("price", price),
    F("prod_date", prodDate),
    F("qty", qty),
    F("total", total),
    F("warn_date", warnDate),
    F("spec_qty_str", specQtyStr),
    F("spec_rate_str", specRateStr));

JSON_RECORD(StockInfoDataWhseListDetailSnList,
    F("detail_id", detailId),
    F("firm_id", firmId),
    F("sn_code", snCode));

JSON_RECORD(StockInfoDataWhseListDetail,
    F("batch_list", batchList),
    F("sn_list", snList),
    F("color_id", colorId).unset(),
    F("color_name", colorName),
    F("firm_id", firmId),
    F("goods_id", goodsId).unset(),
    F("id", id).unset(),
    F("price", price),
    F("qty", qty),
    F("dual_qty", dualQty),
    F("order_qty", orderQty),
    F("size_id", sizeId).unset(),
    F("size_name", sizeName),
    F("spec_id", specId).unset(),
    F("spec_name", specName),
    F("spec_qty_str", specQtyStr),
    F("spec_rate_str", specRateStr),
    F("total", total),
    F("unit_rate", unitRate),
    F("whse_id", whseId).unset(),
    F("unit_name", unitName));

JSON_RECORD(StockInfoDataWhseList,
    F("detail", detail),
    F("price", price),
    F("qty", qty),
    F("total", total),
    F("whse_id", whseId),
    F("whse_name", whseName),
    F("order_qty", orderQty),
    F("dual_qty", dualQty));

JSON_RECORD(StockInfoData,
    F("batch_state", batchState),
    F("color_count", colorCount),
    F("exp_days", expDays),
    F("exp_state", expState),
    F("goods_id", goodsId),
    F("goods_code", goodsCode),
    F("goods_name", goodsName),
    F("goods_photo", goodsPhoto),
    F("size_count", sizeCount),
    F("spec_count", specCount),
    F("sum_qty", sumQty),
    F("sum_dual_qty", sumDualQty),
    F("sum_order_qty", sumOrderQty),
    F("sum_total", sumTotal),
    F("unit_name", unitName),
    F("unit_type", unitType),
    F("sn_state", snState),
    F("warn_days", warnDays),
    F("upper_limit", upperLimit),
    F("lower_limit", lowerLimit),
    F("whse_list", whseList),
    F("dual_name", dualName),
    F("org_price", orgPrice),
    F("spec_list", specList));

JSON_ENVELOPE(StockInfoEntity);
