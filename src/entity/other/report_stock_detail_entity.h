#pragma once
// The stock of one goods per warehouse and SKU. The service sends every key of every row.
#include "json/json_envelope.h"

struct ReportStockDetailData {
    std::optional<qint64> colorId; // required
    std::optional<double> dualQty; // required
    std::optional<qint64> firmId; // required
    std::optional<qint64> goodsId; // required
    std::optional<qint64> id; // required
    std::optional<double> price; // required
    std::optional<double> qty; // required
    std::optional<qint64> sizeId; // required
    std::optional<qint64> specId; // required
    std::optional<double> total; // required
    std::optional<qint64> whseId; // required
};
JSON_RECORD_DECL(ReportStockDetailData);

using ReportStockDetailEntity = JsonEnvelope<QList<ReportStockDetailData>, JsonUnset::All>;
JSON_RECORD_DECL(ReportStockDetailEntity);
