#pragma once
// Goods purchase totals: one page of rows and the totals of the answer.
#include "json/json_envelope.h"

struct GoodsPurListDataLs {
    std::optional<QString> code;
    std::optional<qint64> count;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> photo;
    std::optional<double> price;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<QString> unitName;
    std::optional<double> dualQty;
    std::optional<QString> dualName;
    QString specName;
    QString colorName;
    QString sizeName;
    QString snCode;
    QString batchCode;
    QString prodDate;
    QString tpName;
    QString custom1;
    QString custom2;
    QString custom3;
};
JSON_RECORD_DECL(GoodsPurListDataLs);

struct GoodsPurListData {
    std::optional<qint64> count;
    QList<GoodsPurListDataLs> ls;
    std::optional<double> qty;
    std::optional<double> total;
    std::optional<double> dualQty;
};
JSON_RECORD_DECL(GoodsPurListData);

using GoodsPurListEntity = JsonEnvelope<GoodsPurListData>;
JSON_RECORD_DECL(GoodsPurListEntity);
