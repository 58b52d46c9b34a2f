#pragma once
// A row of the special-price promotion list.
#include "entity/mall/promote_row_head.h"
#include "json/json_envelope.h"

struct SpecialListData : PromoteRowHead {
    std::optional<qint64> status;
    std::optional<QString> tpList;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(SpecialListData);

using SpecialListEntity = JsonEnvelope<QList<SpecialListData>>;
JSON_RECORD_DECL(SpecialListEntity);
