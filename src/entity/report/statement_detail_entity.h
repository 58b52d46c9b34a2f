#pragma once
// Statement of one trading partner with its bills and their goods lines.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct StatementDetailDataBillListDetail {
    QString code;
    QString name;
    QString unitName;
    QString specName;
    std::optional<double> qty;
    std::optional<double> cash;
    std::optional<double> total;
    std::optional<double> price;
};
JSON_RECORD_DECL(StatementDetailDataBillListDetail);

struct StatementDetailDataBillList {
    double cashMoney = 0.0;
    std::optional<QString> code;
    QString date;
    QString comment;
    QString summary;
    std::optional<double> debtMoney;
    QList<StatementDetailDataBillListDetail> detail;
    double finalTotal = 0.0;
    std::optional<QString> groupKey;
    std::optional<qint64> id;
    std::optional<double> qty;
    std::optional<double> price;
    std::optional<double> sumCashMoney;
    std::optional<double> sumFinalTotal;
    std::optional<BillType> typeId;
    std::optional<QString> accountTime;
    double writeMoney = 0.0;
    qint64 billSettle = 0;
    QString unitName;
    QString specName;
};
JSON_RECORD_DECL(StatementDetailDataBillList);

struct StatementDetailData {
    QList<StatementDetailDataBillList> billList;
    double currDebt = 0.0;
    double currMoney = 0.0;
    double currTotal = 0.0;
    double prevDebt = 0.0;
    double currWrite = 0.0;
};
JSON_RECORD_DECL(StatementDetailData);

using StatementDetailEntity = JsonEnvelope<StatementDetailData>;
JSON_RECORD_DECL(StatementDetailEntity);
