#pragma once
// Income and outgo per money account.
#include "json/json_envelope.h"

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

using CashAccountEntity = JsonEnvelope<QList<CashAccountData>>;
JSON_RECORD_DECL(CashAccountEntity);
