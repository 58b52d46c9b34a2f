#include "entity/base/id_entity.h"

#include "json/json_record.h"

JSON_ENVELOPE(IdEntity);

JSON_RECORD(IdData,
    F("id", id).unset());
