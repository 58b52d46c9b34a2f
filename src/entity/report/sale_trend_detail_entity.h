#pragma once
// Bills behind a sales or receipts trend figure.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct SaleTrendDetailData {
    std::optional<double> cartTotal;
    std::optional<double> cashMoney;
    std::optional<QString> code;
    std::optional<QString> date;
    std::optional<qint64> id;
    std::optional<double> qty;
    std::optional<BillType> typeId;
    std::optional<QString> summary;
};
JSON_RECORD_DECL(SaleTrendDetailData);

using SaleTrendDetailEntity = JsonEnvelope<QList<SaleTrendDetailData>>;
JSON_RECORD_DECL(SaleTrendDetailEntity);
