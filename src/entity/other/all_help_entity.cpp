#include "entity/other/all_help_entity.h"

#include "json/json_record.h"

JSON_RECORD(AllHelpData,
    F("content", content),
    F("title", title),
    F("type_name", typeName),
    F("url", url),
    F("video", video),
    F("video_thumbnail", videoThumbnail));

JSON_ENVELOPE(AllHelpEntity);
