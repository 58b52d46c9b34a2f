#pragma once
// The serial numbers in stock of one SKU in one warehouse.
#include "json/json_record_traits.h"

#include <QStringList>

struct StockGoodsSnEntity {
    std::optional<QStringList> data; // one text per serial number
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(StockGoodsSnEntity);
