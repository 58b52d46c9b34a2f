#pragma once
// Purchase history of one goods: one row per bill.
#include "entity/report/goods_history_row.h"
#include "json/json_envelope.h"

struct GoodsPurHistoryData : GoodsHistoryRow {
    double dualQty = 0.0;
};
JSON_RECORD_DECL(GoodsPurHistoryData);

using GoodsPurHistoryEntity = JsonEnvelope<QList<GoodsPurHistoryData>>;
JSON_RECORD_DECL(GoodsPurHistoryEntity);
