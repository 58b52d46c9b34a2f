#pragma once
// The stock detail of one goods over all warehouses, per SKU with batches and serial numbers.
#include "entity/base/spec_entity.h"
#include "json/json_envelope.h"

struct StockInfoDataWhseListDetailBatchList {
    std::optional<QString> code;
    std::optional<qint64> detailId;
    std::optional<QString> expDate;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<double> price;
    std::optional<QString> prodDate;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<QString> warnDate;
    std::optional<QString> specQtyStr;
    std::optional<QString> specRateStr;
};
JSON_RECORD_DECL(StockInfoDataWhseListDetailBatchList);

struct StockInfoDataWhseListDetailSnList {
    std::optional<qint64> detailId;
    std::optional<qint64> firmId;
    std::optional<QString> snCode;
};
JSON_RECORD_DECL(StockInfoDataWhseListDetailSnList);

struct StockInfoDataWhseListDetail {
    QList<StockInfoDataWhseListDetailBatchList> batchList;
    QList<StockInfoDataWhseListDetailSnList> snList;
    std::optional<qint64> colorId;
    QString colorName;
    std::optional<qint64> firmId;
    std::optional<qint64> goodsId;
    std::optional<qint64> id;
    double price = 0.0;
    double qty = 0.0;
    std::optional<double> dualQty;
    double orderQty = 0.0;
    std::optional<qint64> sizeId;
    std::optional<QString> sizeName;
    std::optional<qint64> specId;
    std::optional<QString> specName;
    std::optional<QString> specQtyStr;
    std::optional<QString> specRateStr;
    double total = 0.0;
    std::optional<double> unitRate;
    std::optional<qint64> whseId;
    std::optional<QString> unitName;
};
JSON_RECORD_DECL(StockInfoDataWhseListDetail);

struct StockInfoDataWhseList {
    QList<StockInfoDataWhseListDetail> detail;
    std::optional<double> price;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<qint64> whseId;
    std::optional<QString> whseName;
    std::optional<double> orderQty;
    std::optional<double> dualQty;
};
JSON_RECORD_DECL(StockInfoDataWhseList);

// A stock row's specification is the specification list's record.
using StockSpecData = SpecData;

struct StockInfoData {
    bool batchState = false;
    qint64 colorCount = 0;
    std::optional<qint64> expDays;
    bool expState = false;
    std::optional<qint64> goodsId;
    std::optional<QString> goodsCode;
    std::optional<QString> goodsName;
    std::optional<QString> goodsPhoto;
    qint64 sizeCount = 0;
    qint64 specCount = 1;
    double sumQty = 0.0;
    double sumDualQty = 0.0;
    double sumOrderQty = 0.0;
    double sumTotal = 0.0;
    std::optional<QString> unitName;
    std::optional<qint64> unitType;
    bool snState = false;
    qint64 warnDays = 0;
    std::optional<qint64> upperLimit;
    std::optional<qint64> lowerLimit;
    QList<StockInfoDataWhseList> whseList;
    std::optional<QString> dualName;
    double orgPrice = 0.0;
    QList<StockSpecData> specList;
};
JSON_RECORD_DECL(StockInfoData);

using StockInfoEntity = JsonEnvelope<StockInfoData>;
JSON_RECORD_DECL(StockInfoEntity);
