#pragma once
// Stock trend per goods with the quantities on orders by day.
#include "json/json_envelope.h"

struct StockTrendDataOrderList {
    QString date;
    double qty = 0.0;
};
JSON_RECORD_DECL(StockTrendDataOrderList);

struct StockTrendData {
    QString date;
    std::optional<qint64> id;
    QString name;
    QString code;
    QList<StockTrendDataOrderList> orderList;
    double stockQty = 0.0;
    QString unitName;
    double avgSale = 0.0;
    double upperLimit = 0.0;
    double lowerLimit = 0.0;
};
JSON_RECORD_DECL(StockTrendData);

using StockTrendEntity = JsonEnvelope<QList<StockTrendData>>;
JSON_RECORD_DECL(StockTrendEntity);
