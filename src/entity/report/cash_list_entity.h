#pragma once
// The money-account journal.
#include "json/json_record_traits.h"

struct CashListData {
    std::optional<double> balance;
    std::optional<QString> billDate;
    std::optional<double> payTotal;
    std::optional<double> receiptTotal;
    std::optional<qint64> shopId;
    std::optional<QString> shopName;
    std::optional<QString> subjectCode;
    std::optional<QString> subjectName;
    std::optional<qint64> billTypeId;
    std::optional<QString> createTime;
    std::optional<QString> comment;
    std::optional<QString> tpName;
    std::optional<QString> billCode;
    std::optional<qint64> billId;
};
JSON_RECORD_DECL(CashListData);

struct CashListEntity {
    std::optional<QList<CashListData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(CashListEntity);
