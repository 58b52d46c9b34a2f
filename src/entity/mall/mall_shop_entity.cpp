#include "entity/mall/mall_shop_entity.h"

#include "json/json_record.h"

JSON_RECORD(MallShopData,
    F("address", address),
    F("firm_id", firmId),
    F("logo", logo),
    F("name", name),
    F("profile", profile),
    F("shop_image", shopImage),
    F("tel", tel));

JSON_ENVELOPE(MallShopEntity);
