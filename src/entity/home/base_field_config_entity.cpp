#include "entity/home/base_field_config_entity.h"

#include "json/json_record.h"

JSON_RECORD(BaseFieldConfigData,
    F("field_key", fieldKey),
    F("field_title", fieldTitle),
    F("field_type", fieldType),
    F("firm_id", firmId),
    F("id", id),
    F("state", state));

JSON_ENVELOPE(BaseFieldConfigEntity);
