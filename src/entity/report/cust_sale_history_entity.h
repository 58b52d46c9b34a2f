#pragma once
// Sales history of one customer: one row per bill.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct CustSaleHistoryData {
    std::optional<QString> date;
    std::optional<qint64> id;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<double> profit;
    std::optional<qint64> tpId;
    std::optional<QString> tpName;
    std::optional<BillType> typeId;
    std::optional<QString> summary;
    double dualQty = 0.0;
};
JSON_RECORD_DECL(CustSaleHistoryData);

using CustSaleHistoryEntity = JsonEnvelope<QList<CustSaleHistoryData>>;
JSON_RECORD_DECL(CustSaleHistoryEntity);
