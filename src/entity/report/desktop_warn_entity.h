#pragma once
// Warning counts of the home desktop.
#include "json/json_record_traits.h"

struct DesktopWarnData {
    qint64 adventCount = 0;
    qint64 arrearsCount = 0;
    qint64 arrearsTpCount = 0;
    qint64 expireCount = 0;
    qint64 lowerCount = 0;
    qint64 upperCount = 0;
};
JSON_RECORD_DECL(DesktopWarnData);

struct DesktopWarnEntity {
    std::optional<DesktopWarnData> data;
    std::optional<QString> msg;
    std::optional<qint64> retCode;
};
JSON_RECORD_DECL(DesktopWarnEntity);
