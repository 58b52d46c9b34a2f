#include "entity/home/default_goods_entity.h"

#include "json/json_record.h"

JSON_RECORD(DefaultGoodsDataGoodsClass,
    F("id", id).unset(),
    F("name", name).unset(),
    F("par_id", parId).unset(),
    F("top_id", topId).unset());

JSON_RECORD(DefaultGoodsDataUnitSpecList,
    F("firm_id", firmId).unset(),
    F("id", id).unset(),
    F("name", name).unset(),
    F("sort_id", sortId).unset(),
    F("unit_id", unitId).unset(),
    F("unit_rate", unitRate).unset());

// Written keys stay readable as a unit record, which is how the session keeps the default unit.
JSON_RECORD(DefaultGoodsDataUnit,
    F("default_spec_id", defaultSpecId).unset(),
    F("firm_id", firmId).unset(),
    F("id", id).unset(),
    F("name", name).unset(),
    F("spec_list", specList).unset(),
    F("spec_names", specNames).unset(),
    F("sys", sys).unset(),
    F("unit_type", unitType).unset());

JSON_RECORD(DefaultGoodsData,
    F("goods_class", goodsClass).unset(),
    F("unit", unit).unset());

JSON_ENVELOPE(DefaultGoodsEntity);
