#pragma once
// The firm's money totals over a period.
#include "json/json_envelope.h"

struct CashTotalData {
    std::optional<double> payTotal;
    std::optional<double> receiptTotal;
    std::optional<double> total;
};
JSON_RECORD_DECL(CashTotalData);

using CashTotalEntity = JsonEnvelope<CashTotalData>;
JSON_RECORD_DECL(CashTotalEntity);
