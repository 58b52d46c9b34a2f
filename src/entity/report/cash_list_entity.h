#pragma once
// The money-account journal.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct CashListData {
    std::optional<double> balance;
    std::optional<QString> billDate;
    std::optional<double> payTotal;
    std::optional<double> receiptTotal;
    std::optional<qint64> shopId;
    std::optional<QString> shopName;
    std::optional<QString> subjectCode;
    std::optional<QString> subjectName;
    std::optional<BillType> billTypeId;
    std::optional<QString> createTime;
    std::optional<QString> comment;
    std::optional<QString> tpName;
    std::optional<QString> billCode;
    std::optional<qint64> billId;
};
JSON_RECORD_DECL(CashListData);

using CashListEntity = JsonEnvelope<QList<CashListData>>;
JSON_RECORD_DECL(CashListEntity);
