#pragma once
// Ledger lines of one subject.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct FinanceDetailData {
    std::optional<qint64> billId;
    std::optional<BillType> billTypeId;
    std::optional<QString> comment;
    std::optional<QString> createTime;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<qint64> shopId;
    std::optional<QString> subjectCode;
    std::optional<QString> subjectName;
    std::optional<QString> shopName;
    std::optional<double> total;
    std::optional<qint64> tpId;
    std::optional<QString> billDate;
    std::optional<QString> billCode;
};
JSON_RECORD_DECL(FinanceDetailData);

using FinanceDetailEntity = JsonEnvelope<QList<FinanceDetailData>>;
JSON_RECORD_DECL(FinanceDetailEntity);
