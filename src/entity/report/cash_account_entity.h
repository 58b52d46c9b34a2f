#pragma once
// Income and outgo per money account.
#include "json/json_record_traits.h"

struct CashAccountData {
    std::optional<QString> billDate;
    std::optional<double> payTotal;
    std::optional<double> receiptTotal;
    std::optional<qint64> shopId;
    std::optional<QString> subjectCode;
    std::optional<QString> subjectName;
    std::optional<QString> shopName;
};
JSON_RECORD_DECL(CashAccountData);

struct CashAccountEntity {
    std::optional<QList<CashAccountData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(CashAccountEntity);
