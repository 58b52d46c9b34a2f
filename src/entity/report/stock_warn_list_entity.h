#pragma once
// Goods whose stock is outside their limits in one warehouse.
#include "json/json_envelope.h"

struct StockWarnListData {
    std::optional<QString> code;
    std::optional<qint64> id;
    std::optional<qint64> lowerLimit;
    std::optional<QString> name;
    std::optional<QString> photo;
    std::optional<double> qty;
    std::optional<qint64> upperLimit;
    std::optional<qint64> whseId;
    std::optional<QString> whseName;
    std::optional<QString> unitName;
    std::optional<qint64> orderQty;
};
JSON_RECORD_DECL(StockWarnListData);

using StockWarnListEntity = JsonEnvelope<QList<StockWarnListData>>;
JSON_RECORD_DECL(StockWarnListEntity);
