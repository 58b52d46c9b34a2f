#include "entity/mall/mall_selection_entity.h"

#include "json/json_record.h"

JSON_RECORD(MallSelectionDataL,
    F("list_id", listId),
    F("list_name", listName),
    F("list_type", listType));

JSON_RECORD(MallSelectionData,
    F("create_time", createTime),
    F("firm_id", firmId),
    F("ls", ls),
    F("style", style),
    F("user_id", userId));

JSON_ENVELOPE(MallSelectionEntity);
