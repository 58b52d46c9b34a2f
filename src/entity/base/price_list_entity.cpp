#include "entity/base/price_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(PriceListDataPrice,
    F("price", price),
    F("price_level_id", priceLevelId),
    F("spec_id", specId));

JSON_RECORD(PriceListData,
    F("def_price", defPrice),
    F("id", id),
    F("name", name),
    F("price", price));

JSON_ENVELOPE(PriceListEntity);
