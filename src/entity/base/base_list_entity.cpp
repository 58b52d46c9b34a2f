#include "entity/base/base_list_entity.h"

#include "json/json_record.h"

JSON_ENVELOPE(BaseListEntity);

JSON_RECORD(BaseListData,
    F("id", id),
    F("name", name));
