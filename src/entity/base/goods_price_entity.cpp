#include "entity/base/goods_price_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsPriceData,
    F("id", id),
    F("level_id", levelId),
    F("price", price),
    F("spec_id", specId),
    F("spec_name", specName));

JSON_ENVELOPE(GoodsPriceEntity);
