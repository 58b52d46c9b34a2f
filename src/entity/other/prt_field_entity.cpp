#include "entity/other/prt_field_entity.h"

#include "json/json_record.h"

JSON_RECORD(PrtFieldDataFieldList,
    F("entity", entity),
    F("id", id),
    F("key", key),
    F("pivot_key", pivotKey),
    F("style", style),
    F("sub_entity", subEntity),
    F("tab_field", tabField),
    F("title", title),
    F("title", rawTitle),
    F("ex_key", exKey));

JSON_RECORD(PrtFieldData,
    F("field_list", fieldList),
    F("tab_field", tabField),
    F("type_name", typeName),
    F("type_name", rawTypeName));

JSON_ENVELOPE(PrtFieldEntity);
