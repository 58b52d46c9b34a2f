#include "entity/base/sku_info_entity.h"

#include "json/json_record.h"

JSON_RECORD(SkuInfoData,
    F("firm_id", firmId).unset(),
    F("group_id", groupId).unset(),
    F("id", id).unset(),
    F("name", name).unset(),
    F("sort_id", sortId).unset());

JSON_ENVELOPE(SkuInfoEntity);
