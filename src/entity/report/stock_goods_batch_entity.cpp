#include "entity/report/stock_goods_batch_entity.h"

#include "json/json_record.h"

JSON_RECORD(StockGoodsBatchData,
    F("code", code),
    F("id", id).unset(),
    F("input_qty", inputQty).unset(),
    F("price", price),
    F("prod_date", prodDate),
    F("qty", qty).unset(),
    F("spec_id", specId),
    F("color_id", colorId),
    F("size_id", sizeId),
    F("total", total),
    F("unitRate", unitRate));

std::optional<double> StockGoodsBatchData::stockQty() const
{
    if (!qty)
        return std::nullopt;
    // Rate 0 stands for the base unit too.
    if (unitRate == 1.0 || unitRate == 0.0)
        return *qty;
    return *qty / unitRate;
}

JSON_ENVELOPE(StockGoodsBatchEntity);
