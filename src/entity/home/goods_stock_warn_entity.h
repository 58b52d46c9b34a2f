#pragma once
// The stock warnings of the dashboard: goods above their upper or under their lower stock limit,
// per warehouse.
#include "json/json_envelope.h"

struct GoodsStockWarnDataUpperList {
    std::optional<QString> code;
    std::optional<qint64> id;
    std::optional<qint64> lowerLimit;
    std::optional<QString> name;
    std::optional<QString> photo;
    std::optional<double> qty;
    std::optional<qint64> upperLimit;
    std::optional<qint64> whseId;
    std::optional<QString> whseName;
};
JSON_RECORD_DECL(GoodsStockWarnDataUpperList);

// Goods under their lower limit are listed as those over their upper one.
using GoodsStockWarnDataLowerList = GoodsStockWarnDataUpperList;

struct GoodsStockWarnData {
    QList<GoodsStockWarnDataLowerList> lowerList;
    QList<GoodsStockWarnDataUpperList> upperList;
};
JSON_RECORD_DECL(GoodsStockWarnData);

using GoodsStockWarnEntity = JsonEnvelope<GoodsStockWarnData>;
JSON_RECORD_DECL(GoodsStockWarnEntity);
