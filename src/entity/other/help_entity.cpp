#include "entity/other/help_entity.h"

#include "json/json_record.h"

JSON_RECORD(HelpDataItems,
    F("title", title),
    F("content", content),
    F("url", url),
    F("video", video),
    F("video_thumbnail", videoThumbnail),
    F("mod_id", modId),
    F("ex_id", exId),
    F("title", rawTitle),
    F("id", id).unset());

JSON_RECORD(HelpData,
    F("items", items).unset(),
    F("type_name", typeName).unset(),
    F("type_name", rawTypeName));

JSON_ENVELOPE(HelpEntity);
