#include "entity/report/expire_goods_entity.h"

#include "json/json_record.h"

JSON_RECORD(ExpireGoodsData,
    F("code", code),
    F("expire_date", expireDate),
    F("id", id),
    F("name", name));

JSON_ENVELOPE(ExpireGoodsEntity);
