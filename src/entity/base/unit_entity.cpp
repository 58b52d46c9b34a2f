#include "entity/base/unit_entity.h"

#include "json/json_record.h"

JSON_RECORD(UnitDataSpecList,
    F("id", id).unset(),
    F("name", name),
    F("sort_id", sortId),
    F("unit_rate", unitRate),
    F("select", select));

JSON_RECORD(UnitData,
    F("default_spec_id", defaultSpecId).unset(),
    F("id", id).unset(),
    F("name", name),
    F("spec_list", specList),
    F("spec_names", specNames),
    F("sys", sys),
    F("unit_type", unitType).unset(),
    F("dual_name", dualName));

JSON_ENVELOPE(UnitEntity);
