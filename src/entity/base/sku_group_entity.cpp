#include "entity/base/sku_group_entity.h"

#include "json/json_record.h"

JSON_RECORD(SkuGroupDataSkuList,
    F("id", id),
    F("std_id", stdId),
    F("name", name),
    F("select", select));

JSON_RECORD(SkuGroupData,
    F("group_id", groupId),
    F("group_name", groupName),
    F("sku_list", skuList),
    F("sku_str", skuStr));

JSON_ENVELOPE(SkuGroupEntity);
