#pragma once
// The stock of one goods category in one warehouse, for the dashboard's stock shares.
#include "json/json_envelope.h"

struct StockRatioData {
    std::optional<qint64> classId;
    std::optional<QString> className;
    std::optional<double> stockQty;
    std::optional<double> stockTotal;
    std::optional<qint64> whseId;
    std::optional<QString> whseName;
};
JSON_RECORD_DECL(StockRatioData);

using StockRatioEntity = JsonEnvelope<QList<StockRatioData>>;
JSON_RECORD_DECL(StockRatioEntity);
