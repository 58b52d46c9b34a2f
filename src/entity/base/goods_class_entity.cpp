#include "entity/base/goods_class_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsClassData,
    F("id", id).unset(),
    F("name", name),
    F("space", space),
    F("expand", expand),
    F("isSelected", isSelected),
    F("lastChild", lastChild),
    F("parentLinkLine", parentLinkLine),
    F("par_id", parId),
    F("son_count", sonCount),
    F("sort_id", sortId),
    F("std_id", stdId));

JSON_ENVELOPE(GoodsClassEntity);
