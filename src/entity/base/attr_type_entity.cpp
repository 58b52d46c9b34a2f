#include "entity/base/attr_type_entity.h"

#include "json/json_record.h"

JSON_RECORD(AttrTypeData,
    F("attr_names", attrNames),
    F("class_id", classId),
    F("id", id),
    F("name", name),
    F("valid", valid),
    F("std_id", stdId),
    F("multi", multi));

JSON_ENVELOPE(AttrTypeEntity);
