#include "entity/base/base_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(BaseListEntity,
    F("data", data),
    F("msg", msg),
    F("retCode", retCode));

JSON_RECORD(BaseListData,
    F("id", id),
    F("name", name));
