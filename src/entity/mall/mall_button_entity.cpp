#include "entity/mall/mall_button_entity.h"

#include "json/json_record.h"

JSON_RECORD(MallButtonImageList,
    F("image", image),
    F("link_type", linkType),
    F("link_id", linkId),
    F("source", source),
    F("link_name", linkName));

JSON_RECORD(MallButtonEntity,
    F("id", id),
    F("style", style),
    F("ratio", ratio),
    F("column_count", columnCount),
    F("corner", corner),
    F("gap", gap),
    F("image_list", imageList));
