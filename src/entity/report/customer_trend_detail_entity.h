#pragma once
// Customers behind a trend figure or the birthday block.
#include "json/json_envelope.h"

struct CustomerTrendDetailData {
    QString createTime;
    std::optional<double> finalTotal;
    std::optional<qint64> id;
    std::optional<QString> img;
    std::optional<QString> name;
    std::optional<QString> recentDate;
    std::optional<QString> tel;
};
JSON_RECORD_DECL(CustomerTrendDetailData);

using CustomerTrendDetailEntity = JsonEnvelope<QList<CustomerTrendDetailData>>;
JSON_RECORD_DECL(CustomerTrendDetailEntity);
