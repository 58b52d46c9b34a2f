#pragma once
// Customers who owe money.
#include "json/json_envelope.h"

struct CustDebtData {
    std::optional<double> debt;
    std::optional<qint64> id;
    std::optional<QString> img;
    std::optional<QString> name;
    std::optional<QString> tel;
};
JSON_RECORD_DECL(CustDebtData);

using CustDebtEntity = JsonEnvelope<QList<CustDebtData>>;
JSON_RECORD_DECL(CustDebtEntity);
