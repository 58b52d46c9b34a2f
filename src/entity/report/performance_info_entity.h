#pragma once
// Performance detail of one staff member: a page of bills, top goods and top customers.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct PerformanceInfoDataBillList {
    std::optional<qint64> id;
    std::optional<BillType> typeId;
    std::optional<double> profit;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<QString> accountTime;
    std::optional<qint64> tpId;
    std::optional<QString> tpName;
    std::optional<QString> date;
};
JSON_RECORD_DECL(PerformanceInfoDataBillList);

struct PerformanceInfoDataGoodsList {
    std::optional<QString> code;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<double> total;
};
JSON_RECORD_DECL(PerformanceInfoDataGoodsList);

struct PerformanceInfoDataTpList {
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> tel;
    std::optional<double> total;
};
JSON_RECORD_DECL(PerformanceInfoDataTpList);

struct PerformanceInfoData {
    std::optional<QList<PerformanceInfoDataBillList>> billList;
    std::optional<QList<PerformanceInfoDataGoodsList>> goodsList;
    std::optional<QList<PerformanceInfoDataTpList>> tpList;
};
JSON_RECORD_DECL(PerformanceInfoData);

using PerformanceInfoEntity = JsonEnvelope<PerformanceInfoData>;
JSON_RECORD_DECL(PerformanceInfoEntity);
