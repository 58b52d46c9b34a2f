#pragma once
// Stock trend per goods with the quantities on orders by day.
#include "json/json_record_traits.h"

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

struct StockTrendEntity {
    std::optional<QList<StockTrendData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(StockTrendEntity);
