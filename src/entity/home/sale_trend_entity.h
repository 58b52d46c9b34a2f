#pragma once
// Sales and receipts per period; the trend report builds its grid rows from the writer, so the
// amount keys are its column fields.
#include "json/json_envelope.h"

struct SaleTrendData {
    double cashMoney = 0.0;
    std::optional<QString> date;
    std::optional<qint64> id;
    double saleTotal = 0.0;
};
JSON_RECORD_DECL(SaleTrendData);

using SaleTrendEntity = JsonEnvelope<QList<SaleTrendData>>;
JSON_RECORD_DECL(SaleTrendEntity);
