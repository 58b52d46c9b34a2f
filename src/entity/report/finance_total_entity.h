#pragma once
// Totals per subject (income statement, assets and liabilities).
#include "json/json_record_traits.h"

struct FinanceTotalData {
    std::optional<qint64> shopId;
    std::optional<QString> subjectCode;
    std::optional<QString> subjectName;
    std::optional<double> total;
};
JSON_RECORD_DECL(FinanceTotalData);

struct FinanceTotalEntity {
    std::optional<QList<FinanceTotalData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(FinanceTotalEntity);
