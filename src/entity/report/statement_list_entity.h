#pragma once
// Statement list: trading partners with their statement totals.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct StatementListData {
    std::optional<QString> accountTime;
    qint64 billCount = 0;
    double billTotal = 0.0;
    double billExpense = 0.0;
    double billCash = 0.0;
    std::optional<BillType> billTypeId;
    std::optional<QString> comment;
    std::optional<QString> createTime;
    double debt = 0.0;
    std::optional<double> discount;
    std::optional<qint64> id;
    std::optional<qint64> levelId;
    std::optional<QString> name;
    std::optional<qint64> status;
    std::optional<bool> sys;
    QString tel;
    QString email;
    std::optional<qint64> type;
    std::optional<qint64> settleDays;
    qint64 tpCount = 0;
    double iniDebt = 0.0;
};
JSON_RECORD_DECL(StatementListData);

using StatementListEntity = JsonEnvelope<QList<StatementListData>>;
JSON_RECORD_DECL(StatementListEntity);
