#pragma once
// Stock of one goods per warehouse, for the stock bar of the bill form.
#include "json/json_envelope.h"

struct GoodsStockDistributeData {
    double price = 0.0;
    double qty = 0.0;
    double total = 0.0;
    std::optional<qint64> whseId;
    std::optional<QString> whseName;
    double orderQty = 0.0;
};
JSON_RECORD_DECL(GoodsStockDistributeData);

using GoodsStockDistributeEntity = JsonEnvelope<QList<GoodsStockDistributeData>>;
JSON_RECORD_DECL(GoodsStockDistributeEntity);
