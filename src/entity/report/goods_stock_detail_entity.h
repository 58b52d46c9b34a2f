#pragma once
// Stock of one goods per warehouse and SKU, for the SKU pickers of a bill.
#include "json/json_envelope.h"

struct GoodsStockDetailData {
    std::optional<qint64> colorId;
    std::optional<qint64> firmId;
    std::optional<qint64> goodsId;
    std::optional<qint64> id;
    double price = 0.0;
    double qty = 0.0;
    std::optional<qint64> sizeId;
    std::optional<qint64> specId;
    double total = 0.0;
    std::optional<qint64> whseId;
    double dualQty = 0.0;
    double orderQty = 0.0;
};
JSON_RECORD_DECL(GoodsStockDetailData);

using GoodsStockDetailEntity = JsonEnvelope<QList<GoodsStockDetailData>>;
JSON_RECORD_DECL(GoodsStockDetailEntity);
