#include "entity/home/goods_rank_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsRankData,
    F("code", code),
    F("id", id),
    F("name", name),
    F("photo", photo),
    F("qty", qty),
    F("total", total));

JSON_ENVELOPE(GoodsRankEntity);
