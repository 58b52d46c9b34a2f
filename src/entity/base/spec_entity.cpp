#include "entity/base/spec_entity.h"

#include "json/json_record.h"

JSON_RECORD(SpecData,
    F("id", id).unset(),
    F("name", name),
    F("unit_rate", unitRate));

JSON_ENVELOPE(SpecEntity);
