#pragma once
// One id returned by saves and look-ups ("base/goods/barcode", "bill/order_bill", ...).
#include "json/json_record_traits.h"

struct IdData {
    std::optional<qint64> id; // unset
};
JSON_RECORD_DECL(IdData);

struct IdEntity {
    std::optional<IdData> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(IdEntity);
