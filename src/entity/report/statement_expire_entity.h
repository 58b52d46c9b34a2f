#pragma once
// Overdue receivables, per customer or per bill of one customer.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct StatementExpireData {
    qint64 tpCount = 0;
    QString accountTime;
    double billCash = 0.0;
    qint64 billCount = 0;
    double billExpense = 0.0;
    double billTotal = 0.0;
    QString comment;
    QString createTime;
    double debt = 0.0;
    std::optional<double> discount;
    std::optional<qint64> id;
    std::optional<qint64> levelId;
    QString name;
    std::optional<qint64> settleDays;
    std::optional<qint64> status;
    std::optional<bool> sys;
    QString tel;
    std::optional<qint64> type;
    QString cashTime;
    std::optional<qint64> billId;
    std::optional<QString> billComment;
    std::optional<QString> billCode;
    std::optional<BillType> billTypeId;
    QString date;
};
JSON_RECORD_DECL(StatementExpireData);

using StatementExpireEntity = JsonEnvelope<QList<StatementExpireData>, JsonUnset::All>;
JSON_RECORD_DECL(StatementExpireEntity);
