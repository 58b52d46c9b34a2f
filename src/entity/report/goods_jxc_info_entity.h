#pragma once
// Purchase-sale-stock history of one goods: one row per bill.
#include "entity/report/goods_history_row.h"
#include "json/json_envelope.h"

struct GoodsJxcInfoData : GoodsHistoryRow {
    std::optional<QString> summary;
};
JSON_RECORD_DECL(GoodsJxcInfoData);

using GoodsJxcInfoEntity = JsonEnvelope<QList<GoodsJxcInfoData>>;
JSON_RECORD_DECL(GoodsJxcInfoEntity);
