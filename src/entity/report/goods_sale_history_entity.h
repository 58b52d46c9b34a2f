#pragma once
// Sales history of one goods: one row per bill.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct GoodsSaleHistoryData {
    std::optional<QString> date;
    std::optional<qint64> id;
    std::optional<double> profit;
    double qty = 0.0;
    std::optional<double> total;
    std::optional<qint64> tpId;
    QString tpName;
    std::optional<BillType> typeId;
    std::optional<QString> summary;
    double dualQty = 0.0;
};
JSON_RECORD_DECL(GoodsSaleHistoryData);

using GoodsSaleHistoryEntity = JsonEnvelope<QList<GoodsSaleHistoryData>, JsonUnset::All>;
JSON_RECORD_DECL(GoodsSaleHistoryEntity);
