#pragma once
// What a promotion's row, home-page element and list entry say first: its period, repetition
// and name.
#include "json/json_record_traits.h"

struct PromoteRowHead {
    std::optional<QString> beginDate;
    std::optional<QString> createTime;
    std::optional<QString> dayBeginTime;
    std::optional<QString> dayEndTime;
    std::optional<QString> endDate;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> repeatDays;
    std::optional<QString> repeatType;
};
