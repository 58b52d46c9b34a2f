#pragma once
// Customers who owe money.
#include "json/json_record_traits.h"

struct CustDebtData {
    std::optional<double> debt;
    std::optional<qint64> id;
    std::optional<QString> img;
    std::optional<QString> name;
    std::optional<QString> tel;
};
JSON_RECORD_DECL(CustDebtData);

struct CustDebtEntity {
    std::optional<QList<CustDebtData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(CustDebtEntity);
