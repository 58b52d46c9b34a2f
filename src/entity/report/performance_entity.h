#pragma once
// Sales performance per staff member.
#include "json/json_record_traits.h"

struct PerformanceData {
    std::optional<double> backTotal;
    std::optional<double> backQty;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<double> profit;
    std::optional<double> returnMoney;
    std::optional<qint64> saleBillCount;
    std::optional<double> saleQty;
    std::optional<double> saleTotal;
};
JSON_RECORD_DECL(PerformanceData);

struct PerformanceEntity {
    std::optional<QList<PerformanceData>> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(PerformanceEntity);
