#pragma once
// Bill list rows, bills made from an order, search hits, the next bill and the per-bill-type settings.
#include "entity/other/batch_print_bill_entity.h"
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct BillListData {
    std::optional<qint64> billCount;
    std::optional<QString> code;
    std::optional<QString> comment;
    std::optional<QString> createTime;
    std::optional<double> finalTotal;
    std::optional<QString> groupKey;
    QString groupName;
    std::optional<qint64> id;
    std::optional<bool> isSelected;
    std::optional<qint64> makerId;
    std::optional<QString> makerName;
    std::optional<double> qty;
    std::optional<qint64> settle;
    std::optional<qint64> source;
    std::optional<qint64> status;
    std::optional<QString> summary;
    std::optional<qint64> tpId;
    std::optional<QString> tpName;
    std::optional<BillType> typeId;
    std::optional<QString> whseName;
    std::optional<QString> whseExName;
    std::optional<QString> accountTime;
    std::optional<QString> ownerName;
    std::optional<QString> date;
    std::optional<QString> sendTime;
    std::optional<double> total;
    std::optional<double> cartTotal;
    std::optional<double> cashMoney;
    std::optional<double> expensesMoney;
    std::optional<double> orderMoney;
    std::optional<QString> courierCode;
    std::optional<QString> deliveryName;
    std::optional<QString> shopName;
    std::optional<double> round;
    std::optional<double> invoice;
    std::optional<QString> accountName;
    std::optional<QString> sendName;
};
JSON_RECORD_DECL(BillListData);

using BillListEntity = JsonEnvelope<QList<BillListData>>;
JSON_RECORD_DECL(BillListEntity);

struct BillSearchData {
    std::optional<QString> code;
    std::optional<qint64> id;
    std::optional<QString> searchStr;
    std::optional<BillType> typeId;
};
JSON_RECORD_DECL(BillSearchData);

using BillSearchEntity = JsonEnvelope<QList<BillSearchData>>;
JSON_RECORD_DECL(BillSearchEntity);

// The next or previous bill is named as a batch print names its bills.
using BillNextData = BatchPrintBillData;

using BillNextEntity = JsonEnvelope<BillNextData, JsonUnset::Msg | JsonUnset::RetCode>;
JSON_RECORD_DECL(BillNextEntity);

struct ExecBillData {
    std::optional<qint64> billId;
    QString code;
    QString comment;
    double qty = 0.0;
    QString summary;
    std::optional<BillType> typeId;
};
JSON_RECORD_DECL(ExecBillData);

using ExecBillEntity = JsonEnvelopeOf<QList<ExecBillData>, QString, qint64>;
JSON_RECORD_DECL(ExecBillEntity);

struct BillConfigData {
    std::optional<QString> className;
    std::optional<QString> rawClassName;
    std::optional<qint64> firmId;
    QList<qint64> icons;
    std::optional<qint64> maxNumber;
    std::optional<QString> prefix;
    std::optional<QString> shortName;
    std::optional<QString> rawShortName;
    QString statusName;
    QString rawStatusName;
    std::optional<BillType> typeId;
    std::optional<QString> typeName;
    std::optional<QString> rawTypeName;
    std::optional<QString> tips;
    std::optional<qint64> modId;
    bool showDebt = true;
    bool showDiscount = true;
    bool showExpenses = true;
    bool showPay = true;
    bool showSend = true;
    bool showAttach = true;
    bool showOther = true;
    bool multiStock = false;
    bool showRateSpec = true;
};
JSON_RECORD_DECL(BillConfigData);

using BillConfigEntity = JsonEnvelope<QList<BillConfigData>>;
JSON_RECORD_DECL(BillConfigEntity);
