#include "entity/other/label_field_entity.h"

#include "json/json_record.h"

JSON_RECORD(LabelFieldData,
    F("entity", entity),
    F("ex_value", exValue),
    F("firm_id", firmId),
    F("title", title),
    F("title", rawTitle));

JSON_ENVELOPE(LabelFieldEntity);
