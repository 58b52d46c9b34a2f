#include "entity/base/goods_use_unit_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsUseUnitData,
    F("count", count).unset(),
    F("names", names).unset());

JSON_ENVELOPE(GoodsUseUnitEntity);
