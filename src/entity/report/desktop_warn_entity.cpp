#include "entity/report/desktop_warn_entity.h"

#include "json/json_record.h"

JSON_RECORD(DesktopWarnData,
    F("advent_count", adventCount),
    F("arrears_count", arrearsCount),
    F("arrears_tp_count", arrearsTpCount),
    F("expire_count", expireCount),
    F("lower_count", lowerCount),
    F("upper_count", upperCount));

JSON_ENVELOPE(DesktopWarnEntity);
