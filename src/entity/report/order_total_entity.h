#pragma once
// Order fulfilment: ordered, received or delivered, force-completed and outstanding quantities.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct OrderTotalData {
    double arriveTotal = 0.0;
    QString billCode;
    std::optional<qint64> billId;
    double cartTotal = 0.0;
    std::optional<qint64> classId;
    QString className;
    QString date;
    double dualQty = 0.0;
    QString goodsCode;
    std::optional<qint64> goodsId;
    QString goodsName;
    QString goodsPhoto;
    double endQty = 0.0;
    double lackQty = 0.0;
    std::optional<qint64> ownerId;
    QString ownerName;
    double price = 0.0;
    double qty = 0.0;
    std::optional<qint64> shopId;
    QString shopName;
    std::optional<qint64> tpId;
    QString tpName;
    std::optional<BillType> typeId;
    std::optional<qint64> whseId;
    QString whseName;
    QString specName;
    QString colorName;
    QString sizeName;
    QString unitName;
};
JSON_RECORD_DECL(OrderTotalData);

using OrderTotalEntity = JsonEnvelope<QList<OrderTotalData>>;
JSON_RECORD_DECL(OrderTotalEntity);
