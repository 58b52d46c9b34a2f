#include "entity/base/std_goods_class_entity.h"

#include "json/json_record.h"

JSON_RECORD(StdGoodsClassData,
    F("has_son", hasSon).unset(),
    F("id", id).unset(),
    F("name", name),
    F("par_id", parId).unset(),
    F("expand", expand),
    F("select", select),
    F("space", space));

JSON_ENVELOPE(StdGoodsClassEntity);
