#pragma once
// Stock of one goods per warehouse, for the stock bar of the bill form.
#include "json/json_record_traits.h"

struct GoodsStockDistributeData {
    double price = 0.0;
    double qty = 0.0;
    double total = 0.0;
    std::optional<qint64> whseId;
    std::optional<QString> whseName;
    double orderQty = 0.0;
};
JSON_RECORD_DECL(GoodsStockDistributeData);

struct GoodsStockDistributeEntity {
    std::optional<QList<GoodsStockDistributeData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(GoodsStockDistributeEntity);
