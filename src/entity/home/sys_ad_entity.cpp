#include "entity/home/sys_ad_entity.h"

#include "json/json_record.h"

JSON_RECORD(SysAdData,
    F("content", content),
    F("count", count),
    F("id", id),
    F("img_url", imgUrl),
    F("open_url", openUrl),
    F("title", title),
    F("type", type),
    F("dark_url", darkUrl));

JSON_ENVELOPE(SysAdEntity);
