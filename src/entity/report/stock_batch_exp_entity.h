#pragma once
// Batches with their expiry.
#include "json/json_envelope.h"

struct StockBatchExpData {
    std::optional<QString> batchCode;
    std::optional<qint64> expDays;
    std::optional<QString> goodsCode;
    std::optional<qint64> goodsId;
    std::optional<QString> goodsName;
    std::optional<QString> goodsPhoto;
    std::optional<double> price;
    std::optional<QString> prodDate;
    std::optional<QString> expDate;
    std::optional<double> qty;
    std::optional<double> sumQty;
    std::optional<double> sumTotal;
    std::optional<double> total;
    qint64 warnDays = 0;
    std::optional<qint64> whseId;
    std::optional<QString> whseName;
    qint64 validDays = 0;
};
JSON_RECORD_DECL(StockBatchExpData);

using StockBatchExpEntity = JsonEnvelope<QList<StockBatchExpData>>;
JSON_RECORD_DECL(StockBatchExpEntity);
