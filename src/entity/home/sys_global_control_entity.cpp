#include "entity/home/sys_global_control_entity.h"

#include "json/json_record.h"

JSON_RECORD(SysGlobalControlData,
    F("id", id),
    F("state", state),
    F("type", type));

JSON_ENVELOPE(SysGlobalControlEntity);

bool sysControlPublishing(const QList<SysGlobalControlData> &controls) {
    for (const auto &c : controls)
        if (c.type == QLatin1String("publishing"))
            return c.state == 1;
    return false;
}
