#pragma once
// A sales total per staff member.
#include "json/json_envelope.h"

struct OwnerSaleData {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<double> total;
};
JSON_RECORD_DECL(OwnerSaleData);

using OwnerSaleEntity = JsonEnvelope<QList<OwnerSaleData>>;
JSON_RECORD_DECL(OwnerSaleEntity);
