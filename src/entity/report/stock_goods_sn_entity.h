#pragma once
// The serial numbers in stock of one SKU in one warehouse.
#include "json/json_record_traits.h"

struct StockGoodsSnEntity {
    // JSON texts, one per serial number (an optional list of QString cannot be a record member).
    std::optional<QList<Json>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(StockGoodsSnEntity);
