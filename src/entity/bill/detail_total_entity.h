#pragma once
// Rows of the bill detail and account detail reports, kept as grid rows.
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct BillDetailTotalData {
    QString batchCode;
    QString billCode;
    std::optional<double> billCostPrice;
    qint64 billId = 0;
    std::optional<double> cartPrice;
    qint64 cartState = 0;
    std::optional<double> cartTotal;
    qint64 colorId = 0;
    QString colorName;
    QString custom1;
    QString custom2;
    QString custom3;
    QString date;
    std::optional<double> discount;
    std::optional<double> dualQty;
    QString goodsCode;
    qint64 goodsId = 0;
    QString goodsName;
    qint64 goodsType = 0;
    qint64 ownerId = 0;
    QString ownerName;
    QString photo;
    std::optional<double> price;
    QString prodDate;
    std::optional<double> profit;
    std::optional<double> qty;
    std::optional<double> round;
    qint64 shopId = 0;
    QString shopName;
    qint64 sizeId = 0;
    QString sizeName;
    QString snCode;
    qint64 specId = 0;
    QString specName;
    std::optional<double> total;
    qint64 tpId = 0;
    QString tpName;
    BillType typeId = BillType::Opening;
    QString unitName;
    std::optional<double> unitRate;
    qint64 whseExId = 0;
    QString whseExName;
    qint64 whseId = 0;
    QString whseName;
    QString goodsComment;
    QString goodsDescription;
    std::optional<QString> createTime;
    std::optional<QString> accountTime;
    std::optional<QString> sendTime;
    qint64 status = 0;
    qint64 source = 0;
};
JSON_RECORD_DECL(BillDetailTotalData);

using BillDetailTotalEntity = JsonEnvelopeOf<QList<BillDetailTotalData>, QString, qint64>;
JSON_RECORD_DECL(BillDetailTotalEntity);

struct AccountDetailTotalData {
    QString accountTime;
    QString billCode;
    QString billDate;
    qint64 billId = 0;
    BillType billTypeId = BillType::Opening;
    QString code;
    QString comment;
    QString createTime;
    QString date;
    std::optional<Json> goodsId;
    qint64 init = 0;
    QString name;
    qint64 ownerId = 0;
    QString ownerName;
    QString sendTime;
    qint64 shopId = 0;
    QString shopName;
    qint64 source = 0;
    qint64 status = 0;
    std::optional<double> total;
    qint64 tpId = 0;
    QString tpName;
    BillType typeId = BillType::Opening;
};
JSON_RECORD_DECL(AccountDetailTotalData);

using AccountDetailTotalEntity = JsonEnvelopeOf<QList<AccountDetailTotalData>, QString, qint64>;
JSON_RECORD_DECL(AccountDetailTotalEntity);
