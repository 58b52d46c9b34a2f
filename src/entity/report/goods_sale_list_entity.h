#pragma once
// Goods sale totals: one page of rows and the totals of the answer.
#include "json/json_envelope.h"

struct GoodsSaleListDataL {
    std::optional<QString> code;
    std::optional<qint64> count;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> photo;
    std::optional<double> price;
    std::optional<double> profit;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<QString> unitName;
    std::optional<QString> dualName;
    std::optional<double> dualQty;
    QString specName;
    QString colorName;
    QString sizeName;
    QString snCode;
    QString batchCode;
    QString prodDate;
    std::optional<double> costPrice;
    std::optional<double> costTotal;
    std::optional<QString> tpName;
    QString custom1;
    QString custom2;
    QString custom3;
};
JSON_RECORD_DECL(GoodsSaleListDataL);

struct GoodsSaleListData {
    std::optional<qint64> count;
    QList<GoodsSaleListDataL> ls;
    std::optional<double> profit;
    std::optional<double> qty;
    std::optional<double> dualQty;
    std::optional<double> total;
};
JSON_RECORD_DECL(GoodsSaleListData);

using GoodsSaleListEntity = JsonEnvelope<GoodsSaleListData>;
JSON_RECORD_DECL(GoodsSaleListEntity);
