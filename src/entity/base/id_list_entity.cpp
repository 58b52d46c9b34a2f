#include "entity/base/id_list_entity.h"

#include "json/json_record.h"

JSON_ENVELOPE(IdListEntity);
