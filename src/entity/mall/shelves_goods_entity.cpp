#include "entity/mall/shelves_goods_entity.h"

#include "json/json_record.h"

JSON_RECORD(ShelvesGoodsData,
    F("code", code),
    F("id", id),
    F("name", name),
    F("photo", photo));

JSON_ENVELOPE(ShelvesGoodsEntity);
