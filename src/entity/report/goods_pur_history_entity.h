#pragma once
// Purchase history of one goods: one row per bill.
#include "json/json_envelope.h"

struct GoodsPurHistoryData {
    std::optional<QString> date;
    std::optional<qint64> id;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<qint64> tpId;
    std::optional<QString> tpName;
    std::optional<qint64> typeId;
    double dualQty = 0.0;
};
JSON_RECORD_DECL(GoodsPurHistoryData);

using GoodsPurHistoryEntity = JsonEnvelope<QList<GoodsPurHistoryData>>;
JSON_RECORD_DECL(GoodsPurHistoryEntity);
