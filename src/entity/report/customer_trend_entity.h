#pragma once
// Customer counts per period.
#include "json/json_envelope.h"

struct CustomerTrendData {
    double lazyCount = 0.0;
    double allCount = 0.0;
    QString date;
    double newCount = 0.0;
    double newTradeCount = 0.0;
    double tradeCount = 0.0;
};
JSON_RECORD_DECL(CustomerTrendData);

using CustomerTrendEntity = JsonEnvelope<QList<CustomerTrendData>>;
JSON_RECORD_DECL(CustomerTrendEntity);
