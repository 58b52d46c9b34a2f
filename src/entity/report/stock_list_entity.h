#pragma once
// Stock query rows with their stock per warehouse and packing units.
#include "json/json_envelope.h"

struct StockListDataWhseList {
    std::optional<qint64> whseId;
    QString whseName;
    double whseQty = 0.0;
};
JSON_RECORD_DECL(StockListDataWhseList);

struct StockListDataSpecList {
    std::optional<qint64> id;
    QString name;
    double unitRate = 1.0;
};
JSON_RECORD_DECL(StockListDataSpecList);

struct StockListData {
    QString barcode;
    QString code;
    QString colorName;
    double defPrice = 0.0;
    QString dualName;
    std::optional<qint64> id;
    QString name;
    double orderQty = 0.0;
    QString photo;
    QString sizeName;
    QString specName;
    double stockDualQty = 0.0;
    double stockPrice = 0.0;
    double stockQty = 0.0;
    double stockTotal = 0.0;
    double sumQty = 0.0;
    QString unitName;
    qint64 unitType = 0;
    QString updateTime;
    QList<StockListDataWhseList> whseList;
    QString snCode;
    QString batchCode;
    QString prodDate;
    QList<StockListDataSpecList> specList;
};
JSON_RECORD_DECL(StockListData);

using StockListEntity = JsonEnvelopeOf<QList<StockListData>, QString, std::optional<qint64>, JsonUnset::RetCode>;
JSON_RECORD_DECL(StockListEntity);
