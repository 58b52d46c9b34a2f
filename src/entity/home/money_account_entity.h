#pragma once
// Money paid and received per money account in a period.
#include "json/json_envelope.h"

struct MoneyAccountData {
    std::optional<double> payTotal;
    std::optional<double> receiptTotal;
    std::optional<QString> subjectCode;
    std::optional<QString> subjectName;
};
JSON_RECORD_DECL(MoneyAccountData);

using MoneyAccountEntity = JsonEnvelope<QList<MoneyAccountData>>;
JSON_RECORD_DECL(MoneyAccountEntity);
