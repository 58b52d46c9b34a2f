#pragma once
// The goods found by code or name ("base/goods/code_name"): units, specifications, colours,
// sizes and stock per SKU. A record whose id is null means no goods has that code or name.
#include "json/json_envelope.h"

struct CodeNameDataColorList {
    std::optional<qint64> id;     // unset
    std::optional<QString> name;  // unset
};
JSON_RECORD_DECL(CodeNameDataColorList);

// A size has a colour's keys.
using CodeNameDataSizeList = CodeNameDataColorList;

struct CodeNameDataSpecList {
    std::optional<qint64> id;       // unset
    std::optional<QString> name;    // unset
    std::optional<double> unitRate; // unset
};
JSON_RECORD_DECL(CodeNameDataSpecList);

struct CodeNameDataStockList {
    std::optional<qint64> colorId; // unset
    std::optional<double> dualQty; // unset
    std::optional<double> qty;     // unset
    std::optional<qint64> sizeId;  // unset
    std::optional<qint64> specId;  // unset
};
JSON_RECORD_DECL(CodeNameDataStockList);

struct CodeNameData {
    QString code;
    QList<CodeNameDataColorList> colorList;
    std::optional<qint64> defaultSpecId;
    QString defaultSpecName;
    QString dualName;
    std::optional<qint64> id; // null when no goods matches
    QString name;
    QList<CodeNameDataSizeList> sizeList;
    QList<CodeNameDataSpecList> specList;
    QList<CodeNameDataStockList> stockList;
    std::optional<qint64> unitId;
    QString unitName;
    std::optional<qint64> unitType; // 0 plain, 1 with a secondary unit, 2 specifications, 3 packings
};
JSON_RECORD_DECL(CodeNameData);

using CodeNameEntity = JsonEnvelope<CodeNameData, JsonUnset::Msg | JsonUnset::RetCode>;
JSON_RECORD_DECL(CodeNameEntity);
