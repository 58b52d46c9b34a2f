#include "entity/base/id_entity.h"

#include "json/json_record.h"

JSON_RECORD(IdEntity,
    F("data", data),
    F("msg", msg),
    F("retCode", retCode));

JSON_RECORD(IdData,
    F("id", id).unset());
