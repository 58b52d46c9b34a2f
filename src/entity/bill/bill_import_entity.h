#pragma once
// Earlier bills offered for taking over into a new bill, goods matched from a spreadsheet, re-buy lines.
#include "entity/base/goods_info_entity.h"
#include "entity/base/spec_entity.h"
#include "entity/bill/bill_type.h"
#include "json/json_envelope.h"

struct BillImportDataRowDetail {
    std::optional<qint64> cartState;
    std::optional<qint64> colorId;
    QString colorName;
    double arriveQty = 0.0;
    double price = 0.0;
    double qty = 0.0;
    double orderQty = 0.0;
    std::optional<qint64> sizeId;
    QString sizeName;
    std::optional<qint64> specId;
    QString specName;
    double total = 0.0;
    double unitRate = 1.0;
    double discount = 1.0;
    double round = 0.0;
    QString batchCode;
    QString prodDate;
    QString custom1;
    QString custom2;
    QString custom3;
    QString snList;
};
JSON_RECORD_DECL(BillImportDataRowDetail);

struct BillImportDataRow {
    std::optional<qint64> id;
    QString code;
    std::optional<qint64> defaultSpecId;
    std::optional<QString> defaultSpecName;
    QList<BillImportDataRowDetail> detail;
    std::optional<qint64> goodsId;
    QString goodsName;
    QString photo;
    double price = 0.0;
    double qty = 0.0;
    double arriveQty = 0.0;
    double orderQty = 0.0;
    double total = 0.0;
    QString unitName;
    qint64 unitType = 0;
    QString comment;
    bool fillAll = false;
};
JSON_RECORD_DECL(BillImportDataRow);

struct BillImportData {
    QString accountTime;
    double cartTotal = 0.0;
    QString whseName;
    double cashMoney = 0.0;
    double orderMoney = 0.0;
    QString code;
    QString date;
    std::optional<qint64> id;
    double qty = 0.0;
    QList<BillImportDataRow> row;
    std::optional<BillType> typeId;
    double arriveQty = 0.0;
    bool fillAll = false;
    double orderQty = 0.0;
};
JSON_RECORD_DECL(BillImportData);

using BillImportEntity = JsonEnvelopeOf<QList<BillImportData>, QString, qint64>;
JSON_RECORD_DECL(BillImportEntity);

// An imported goods' specification is the specification list's record.
using BillImportGoodsDataSpecList = SpecData;

// An imported goods' colours and sizes are the goods record's.
using BillImportGoodsDataColorList = GoodsInfoDataColor;
using BillImportGoodsDataSizeList = GoodsInfoDataColor;

struct BillImportGoodsData {
    QString code;
    QList<BillImportGoodsDataColorList> colorList;
    std::optional<qint64> defaultSpecId;
    QString defaultSpecName;
    QString dualName;
    std::optional<qint64> id;
    QString name;
    QList<BillImportGoodsDataSizeList> sizeList;
    QList<BillImportGoodsDataSpecList> specList;
    std::optional<qint64> unitId;
    QString unitName;
    qint64 unitType = 0;
    bool batchState = false;
    bool expState = false;
    qint64 expDays = 0;
    bool snState = false;
};
JSON_RECORD_DECL(BillImportGoodsData);

using BillImportGoodsEntity = JsonEnvelopeOf<QList<BillImportGoodsData>, QString, qint64>;
JSON_RECORD_DECL(BillImportGoodsEntity);

struct BillRebuyDataDetailsBatchs {
    std::optional<QString> code;
    std::optional<qint64> detailId;
    std::optional<double> diffQty;
    std::optional<qint64> id;
    std::optional<QString> prodDate;
    std::optional<double> qty;
};
JSON_RECORD_DECL(BillRebuyDataDetailsBatchs);

struct BillRebuyDataDetails {
    QList<BillRebuyDataDetailsBatchs> batchs;
    std::optional<double> cartPrice;
    std::optional<qint64> colorId;
    QString colorName;
    std::optional<double> discount;
    std::optional<double> qty;
    std::optional<qint64> sizeId;
    QString sizeName;
    std::optional<qint64> specId;
    std::optional<QString> specName;
    std::optional<double> unitRate;
    std::optional<qint64> cartState;
    QString snList;
    std::optional<double> price;
};
JSON_RECORD_DECL(BillRebuyDataDetails);

struct BillRebuyData {
    QString barcode;
    bool batchState = false;
    QString billCode;
    std::optional<qint64> billId;
    double billQty = 0.0;
    double billTotal = 0.0;
    std::optional<BillType> billTypeId;
    std::optional<double> cartPrice;
    std::optional<qint64> classId;
    QString code;
    qint64 colorCount = 0;
    std::optional<qint64> colorId;
    QString colorName;
    QString comment;
    QString createTime;
    double defPrice = 0.0;
    std::optional<qint64> defaultSpecId;
    QString defaultSpecName;
    std::optional<qint64> detailId;
    QList<BillRebuyDataDetails> details;
    double discount = 1.0;
    qint64 expDays = 0;
    bool expState = false;
    bool expand = false;
    std::optional<qint64> id;
    QString name;
    bool onShelves = false;
    QString photo;
    double price = 0.0;
    double rowQty = 0.0;
    std::optional<qint64> rowId;
    qint64 sizeCount = 0;
    std::optional<qint64> sizeId;
    QString sizeName;
    bool snState = false;
    qint64 specCount = 0;
    std::optional<qint64> specId;
    QString specName;
    qint64 status = 0;
    double stockQty = 0.0;
    std::optional<qint64> unitId;
    QString unitName;
    double unitRate = 1.0;
    std::optional<qint64> unitType;
    qint64 warnDays = 0;
    bool loadDetail = false;
};
JSON_RECORD_DECL(BillRebuyData);

using BillRebuyEntity = JsonEnvelope<QList<BillRebuyData>, JsonUnset::All>;
JSON_RECORD_DECL(BillRebuyEntity);
