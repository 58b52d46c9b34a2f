#include "entity/base/id_list_entity.h"

#include "json/json_record.h"

JSON_RECORD(IdListEntity,
    F("data", data),
    F("msg", msg),
    F("retCode", retCode));
