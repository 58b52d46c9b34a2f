#include "entity/mall/special_goods_entity.h"

#include "json/json_record.h"

JSON_RECORD(SpecialGoodsDataPriceList,
    F("price", price),
    F("spec_id", specId),
    F("spec_name", specName),
    F("special_price", specialPrice));

JSON_RECORD(SpecialGoodsData,
    F("code", code),
    F("def_price", defPrice),
    F("default_spec_id", defaultSpecId),
    F("id", id),
    F("name", name),
    F("photo", photo),
    F("price_list", priceList));

JSON_ENVELOPE(SpecialGoodsEntity);
