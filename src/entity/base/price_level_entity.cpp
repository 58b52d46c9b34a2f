#include "entity/base/price_level_entity.h"

#include "json/json_record.h"

JSON_RECORD(PriceLevelData,
    F("firm_id", firmId).unset(),
    F("id", id).unset(),
    F("name", name).unset(),
    F("sys", sys).unset(),
    F("type", type).unset(),
    F("track", track));

JSON_ENVELOPE(PriceLevelEntity);
