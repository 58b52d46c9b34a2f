#pragma once
// One saved bill as "bill/info" returns it: head, goods rows, SKU details, batches, money lines, settled bills.
#include "entity/bill/bill_type.h"
#include "entity/bill/write_off_bill.h"
#include "json/json_envelope.h"

struct BillInfoDataRowsDetailsBatchs {
    std::optional<QString> code;
    std::optional<qint64> id;
    std::optional<double> qty;
    std::optional<double> diffQty;
    std::optional<QString> prodDate;
    std::optional<qint64> stockBatchId;
    double billCostPrice = 0.0;
};
JSON_RECORD_DECL(BillInfoDataRowsDetailsBatchs);

struct BillInfoDataRowsDetails {
    std::optional<QList<BillInfoDataRowsDetailsBatchs>> batchs;
    std::optional<qint64> billId;
    std::optional<double> cartTotal;
    std::optional<qint64> colorId;
    std::optional<QString> colorName;
    std::optional<double> dualQty;
    std::optional<QString> dualName;
    std::optional<double> diffQty;
    std::optional<double> endQty;
    std::optional<double> discount;
    std::optional<qint64> firmId;
    std::optional<qint64> goodsId;
    std::optional<qint64> id;
    std::optional<double> price;
    std::optional<double> cartPrice;
    std::optional<double> billCostPrice;
    std::optional<double> qty;
    std::optional<double> round;
    std::optional<qint64> rowId;
    std::optional<qint64> sizeId;
    std::optional<QString> sizeName;
    std::optional<QString> snList;
    std::optional<qint64> specId;
    std::optional<QString> specName;
    std::optional<double> total;
    std::optional<double> unitRate;
    std::optional<qint64> cartState;
    QString custom1;
    QString custom2;
    QString custom3;
};
JSON_RECORD_DECL(BillInfoDataRowsDetails);

struct BillInfoDataRows {
    std::optional<QString> barcode;
    std::optional<bool> batchState;
    std::optional<qint64> billId;
    std::optional<double> cartTotal;
    std::optional<qint64> colorCount;
    std::optional<QString> comment;
    std::optional<QList<BillInfoDataRowsDetails>> details;
    std::optional<double> discount;
    std::optional<qint64> expDays;
    std::optional<qint64> warnDays;
    std::optional<bool> expState;
    std::optional<bool> expand;
    std::optional<qint64> firmId;
    std::optional<QString> goodsCode;
    std::optional<qint64> goodsId;
    std::optional<QString> goodsName;
    std::optional<QString> dualName;
    std::optional<QString> goodsPhoto;
    std::optional<qint64> goodsUnitId;
    std::optional<QString> goodsUnitName;
    std::optional<qint64> goodsUnitType;
    std::optional<qint64> id;
    std::optional<double> qty;
    std::optional<double> round;
    std::optional<double> dualQty;
    std::optional<qint64> sizeCount;
    std::optional<bool> snState;
    std::optional<qint64> specCount;
    std::optional<double> total;
    std::optional<qint64> whseExId;
    std::optional<qint64> whseId;
    std::optional<QString> whseName;
    std::optional<QString> whseExName;
    std::optional<qint64> levelId;
    std::optional<qint64> promoteLimitId;
    std::optional<qint64> promoteReachId;
    std::optional<qint64> promoteSpecialId;
    std::optional<qint64> defaultSpecId;
    std::optional<QString> defaultSpecName;
    qint64 type = 0;
    std::optional<QString> goodsComment;
    std::optional<QString> goodsDescription;
};
JSON_RECORD_DECL(BillInfoDataRows);

struct BillInfoDataSubject {
    std::optional<qint64> id;
    double money = 0.0;
    QString code;
    QString name;
    std::optional<qint64> linkId;
    qint64 type = 0;
    QString comment;
};
JSON_RECORD_DECL(BillInfoDataSubject);

struct BillInfoDataWriteOff : WriteOffBill {
    std::optional<qint64> writeBillId;
    std::optional<QString> shopName;
    double writeMoney = 0.0;
    double orderMoney = 0.0;
};
JSON_RECORD_DECL(BillInfoDataWriteOff);

struct BillInfoData {
    std::optional<QString> accountTime;
    std::optional<QStringList> attachInfo; // object keys of the attached images on the image host
    std::optional<double> cartTotal;
    std::optional<double> cashMoney;
    std::optional<QString> code;
    std::optional<QString> comment;
    std::optional<QString> courierCode;
    std::optional<QString> createTime;
    std::optional<QString> date;
    std::optional<QString> deliveryName;
    double discount = 1.0;
    std::optional<double> expensesMoney;
    std::optional<double> finalTotal;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<qint64> source;
    std::optional<qint64> tpAddrId;
    std::optional<QString> summary;
    std::optional<qint64> makerId;
    std::optional<QString> makerName;
    std::optional<qint64> ownerId;
    std::optional<QString> ownerName;
    std::optional<QString> accountName;
    std::optional<double> qty;
    std::optional<double> round;
    std::optional<QList<BillInfoDataRows>> rows;
    std::optional<qint64> settle;
    std::optional<qint64> status;
    std::optional<QList<BillInfoDataSubject>> subject;
    std::optional<QString> promoteTips;
    std::optional<double> total;
    std::optional<qint64> tpId;
    std::optional<QString> tpName;
    std::optional<qint64> tpType;
    std::optional<QString> tpTel;
    std::optional<qint64> tpLevelId;
    std::optional<QString> tpComment;
    std::optional<double> foreDebt;
    std::optional<BillType> typeId;
    std::optional<qint64> whseExId;
    std::optional<QString> whseExName;
    std::optional<qint64> whseId;
    std::optional<QString> whseName;
    std::optional<QString> whseAddress;
    std::optional<qint64> shopId;
    std::optional<QString> shopName;
    QList<BillInfoDataWriteOff> writeOff;
    std::optional<qint64> printCount;
    std::optional<double> otherWriteMoney;
    std::optional<qint64> otherWriteId;
    std::optional<qint64> roundType;
    std::optional<qint64> invoice;
    std::optional<double> orderMoney;
    std::optional<QString> sendTime;
    std::optional<QString> sendName;
};
JSON_RECORD_DECL(BillInfoData);

using BillInfoEntity = JsonEnvelope<BillInfoData>;
JSON_RECORD_DECL(BillInfoEntity);
