#include "entity/home/sys_goods_class_entity.h"

#include "json/json_record.h"

JSON_RECORD(SysGoodsClassData,
    F("id", id).unset(),
    F("name", name),
    F("tips", tips),
    F("name", rawName),
    F("tips", rawTips));

JSON_ENVELOPE(SysGoodsClassEntity);
