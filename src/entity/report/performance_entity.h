#pragma once
// Sales performance per staff member.
#include "json/json_envelope.h"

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

using PerformanceEntity = JsonEnvelope<QList<PerformanceData>>;
JSON_RECORD_DECL(PerformanceEntity);
