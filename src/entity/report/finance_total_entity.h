#pragma once
// Totals per subject (income statement, assets and liabilities).
#include "json/json_envelope.h"

struct FinanceTotalData {
    std::optional<qint64> shopId;
    std::optional<QString> subjectCode;
    std::optional<QString> subjectName;
    std::optional<double> total;
};
JSON_RECORD_DECL(FinanceTotalData);

using FinanceTotalEntity = JsonEnvelope<QList<FinanceTotalData>>;
JSON_RECORD_DECL(FinanceTotalEntity);
