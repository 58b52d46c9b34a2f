#pragma once
// Sales summary of one goods with a line per SKU.
#include "entity/report/goods_pur_info_entity.h"
#include "entity/report/sale_summary.h"
#include "json/json_envelope.h"

// A sales line per SKU is a purchase line's shape.
using GoodsSaleInfoDataDetail = GoodsPurInfoDataDetail;

struct GoodsSaleInfoData : SaleSummary {
    // An entry that is no detail line stays in the list without a value (written as null).
    std::optional<QList<std::optional<GoodsSaleInfoDataDetail>>> detail;
    double stockQty = 0.0;
    std::optional<qint64> tpCount;
    std::optional<QString> tpFirst;
};
JSON_RECORD_DECL(GoodsSaleInfoData);

using GoodsSaleInfoEntity = JsonEnvelope<GoodsSaleInfoData>;
JSON_RECORD_DECL(GoodsSaleInfoEntity);
