#pragma once
// Sales summary of one goods with a line per SKU.
#include "entity/report/goods_pur_info_entity.h"
#include "json/json_envelope.h"

// A sales line per SKU is a purchase line's shape.
using GoodsSaleInfoDataDetail = GoodsPurInfoDataDetail;

struct GoodsSaleInfoData {
    double backCount = 0.0;
    double backQty = 0.0;
    double backDualQty = 0.0;
    double backTotal = 0.0;
    // An entry that is no detail line stays in the list without a value (written as null).
    std::optional<QList<std::optional<GoodsSaleInfoDataDetail>>> detail;
    std::optional<qint64> id;
    double price = 0.0;
    double profit = 0.0;
    double saleCount = 0.0;
    double saleQty = 0.0;
    double saleDualQty = 0.0;
    double saleTotal = 0.0;
    double stockQty = 0.0;
    std::optional<qint64> tpCount;
    std::optional<QString> tpFirst;
};
JSON_RECORD_DECL(GoodsSaleInfoData);

using GoodsSaleInfoEntity = JsonEnvelope<GoodsSaleInfoData>;
JSON_RECORD_DECL(GoodsSaleInfoEntity);
