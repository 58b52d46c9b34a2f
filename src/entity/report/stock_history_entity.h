#pragma once
// Stock movements of one goods.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct StockHistoryData {
    std::optional<qint64> billId;
    std::optional<BillType> billTypeId;
    std::optional<QString> billTypeName;
    std::optional<QString> comment;
    std::optional<QString> summary;
    std::optional<qint64> firmId;
    std::optional<qint64> goodsId;
    std::optional<qint64> ownerId;
    std::optional<double> price;
    std::optional<double> profit;
    std::optional<double> qty;
    std::optional<QString> time;
    std::optional<double> total;
    std::optional<qint64> tpId;
    std::optional<qint64> whseId;
    QString whseName;
    std::optional<QString> billDate;
    std::optional<QString> billCode;
    std::optional<BillType> typeId;
    double dualQty = 0.0;
    double orderQty = 0.0;
};
JSON_RECORD_DECL(StockHistoryData);

using StockHistoryEntity = JsonEnvelope<QList<StockHistoryData>>;
JSON_RECORD_DECL(StockHistoryEntity);
