#pragma once
// The signed-in user's own sales, per period and in all.
#include "json/json_envelope.h"

struct MyPerformanceDataSaleList {
    std::optional<QString> date;
    std::optional<double> total;
};
JSON_RECORD_DECL(MyPerformanceDataSaleList);

struct MyPerformanceData {
    QList<MyPerformanceDataSaleList> saleList;
    std::optional<double> sumTotal;
};
JSON_RECORD_DECL(MyPerformanceData);

using MyPerformanceEntity = JsonEnvelope<MyPerformanceData>;
JSON_RECORD_DECL(MyPerformanceEntity);
