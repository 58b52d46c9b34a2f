#include "entity/base/goods_list_price_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsListPriceDataPriceList,
    F("price", price).unset(),
    F("level_price", levelPrice).unset(),
    F("spec_id", specId).unset(),
    F("spec_name", specName).unset());

JSON_RECORD(GoodsListPriceData,
    F("code", code).unset(),
    F("def_price", defPrice).unset(),
    F("id", id).unset(),
    F("name", name).unset(),
    F("photo", photo).unset(),
    F("price", price),
    F("price_list", priceList).unset(),
    F("unit_name", unitName).unset(),
    F("def_spec_id", defSpecId).unset());

JSON_ENVELOPE(GoodsListPriceEntity);
