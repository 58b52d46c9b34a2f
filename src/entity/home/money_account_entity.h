#pragma once
// Money paid and received per money account in a period.
#include "json/json_record_traits.h"

struct MoneyAccountData {
    std::optional<double> payTotal;
    std::optional<double> receiptTotal;
    std::optional<QString> subjectCode;
    std::optional<QString> subjectName;
};
JSON_RECORD_DECL(MoneyAccountData);

struct MoneyAccountEntity {
    std::optional<QList<MoneyAccountData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(MoneyAccountEntity);
