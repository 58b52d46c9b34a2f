#pragma once
// How many goods use a unit or a specification ("base/unit/goods_use_unit", ".../goods_use_spec"),
// read before a unit change that would touch them.
#include "json/json_envelope.h"

struct GoodsUseUnitData {
    std::optional<qint64> count;  // unset
    std::optional<QString> names; // unset; some of the goods, as one text
};
JSON_RECORD_DECL(GoodsUseUnitData);

using GoodsUseUnitEntity = JsonEnvelope<GoodsUseUnitData, JsonUnset::All>;
JSON_RECORD_DECL(GoodsUseUnitEntity);
