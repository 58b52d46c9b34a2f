#include "entity/base/goods_use_unit_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsUseUnitData,
    F("count", count).unset(),
    F("names", names).unset());

JSON_RECORD(GoodsUseUnitEntity,
    F("data", data).unset(),
    F("msg", msg).unset(),
    F("retCode", retCode).unset());
