#include "entity/base/attr_entity.h"

#include "json/json_record.h"

JSON_RECORD(AttrData,
    F("id", id).unset(),
    F("name", name),
    F("sort_id", sortId),
    F("sys", sys),
    F("type_id", typeId),
    F("std", std),
    F("select", select));

JSON_ENVELOPE(AttrEntity);
