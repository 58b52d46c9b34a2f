#pragma once
// A sales total per staff member.
#include "json/json_record_traits.h"

struct OwnerSaleData {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<double> total;
};
JSON_RECORD_DECL(OwnerSaleData);

struct OwnerSaleEntity {
    std::optional<QList<OwnerSaleData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(OwnerSaleEntity);
