#pragma once
// The firm's money totals over a period.
#include "json/json_record_traits.h"

struct CashTotalData {
    std::optional<double> payTotal;
    std::optional<double> receiptTotal;
    std::optional<double> total;
};
JSON_RECORD_DECL(CashTotalData);

struct CashTotalEntity {
    std::optional<CashTotalData> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(CashTotalEntity);
