#pragma once
// Warning counts of the home desktop.
#include "json/json_envelope.h"

struct DesktopWarnData {
    qint64 adventCount = 0;
    qint64 arrearsCount = 0;
    qint64 arrearsTpCount = 0;
    qint64 expireCount = 0;
    qint64 lowerCount = 0;
    qint64 upperCount = 0;
};
JSON_RECORD_DECL(DesktopWarnData);

using DesktopWarnEntity = JsonEnvelope<DesktopWarnData, JsonUnset::All>;
JSON_RECORD_DECL(DesktopWarnEntity);
