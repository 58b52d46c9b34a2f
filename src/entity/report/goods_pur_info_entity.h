#pragma once
// Purchase summary of one goods with a line per SKU.
#include "json/json_envelope.h"

struct GoodsPurInfoDataDetail {
    QString colorName;
    std::optional<qint64> id;
    double price = 0.0;
    double qty = 0.0;
    QString sizeName;
    QString specName;
    double total = 0.0;
};
JSON_RECORD_DECL(GoodsPurInfoDataDetail);

struct GoodsPurInfoData {
    double backCount = 0.0;
    double backQty = 0.0;
    double backDualQty = 0.0;
    double backTotal = 0.0;
    std::optional<QList<GoodsPurInfoDataDetail>> detail;
    std::optional<qint64> id;
    double price = 0.0;
    double purCount = 0.0;
    double purQty = 0.0;
    double purDualQty = 0.0;
    double purTotal = 0.0;
    double stockQty = 0.0;
    qint64 tpCount = 0;
    std::optional<QString> tpFirst;
};
JSON_RECORD_DECL(GoodsPurInfoData);

using GoodsPurInfoEntity = JsonEnvelope<GoodsPurInfoData>;
JSON_RECORD_DECL(GoodsPurInfoEntity);
