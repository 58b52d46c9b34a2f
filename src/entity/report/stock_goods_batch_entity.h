#pragma once
// Batches in stock of one SKU in one warehouse, offered to a bill line.
#include "json/json_envelope.h"

struct StockGoodsBatchData {
    QString code;
    std::optional<qint64> id;
    std::optional<double> inputQty;
    double price = 0.0;
    QString prodDate;
    std::optional<double> qty;
    std::optional<qint64> specId;
    std::optional<qint64> colorId;
    std::optional<qint64> sizeId;
    std::optional<double> total;
    double unitRate = 1.0;

    // The batch's stock in the bill line's unit; absent while "qty" was never assigned.
    std::optional<double> stockQty() const;
};
JSON_RECORD_DECL(StockGoodsBatchData);

using StockGoodsBatchEntity = JsonEnvelope<QList<StockGoodsBatchData>>;
JSON_RECORD_DECL(StockGoodsBatchEntity);
