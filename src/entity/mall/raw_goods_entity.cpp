#include "entity/mall/raw_goods_entity.h"

#include "json/json_record.h"

JSON_RECORD(RawGoodsData,
    F("code", code),
    F("id", id),
    F("name", name),
    F("photo", photo),
    F("price", price));

JSON_ENVELOPE(RawGoodsEntity);
