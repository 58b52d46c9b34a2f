#pragma once
// A row of the limited-time discount list.
#include "entity/mall/promote_row_head.h"
#include "json/json_envelope.h"

struct LimitListData : PromoteRowHead {
    std::optional<qint64> selectGoodsType;
    std::optional<qint64> status;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(LimitListData);

using LimitListEntity = JsonEnvelope<QList<LimitListData>>;
JSON_RECORD_DECL(LimitListEntity);
