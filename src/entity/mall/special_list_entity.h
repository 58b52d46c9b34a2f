#pragma once
// A row of the special-price promotion list.
#include "json/json_envelope.h"

struct SpecialListData {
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
    std::optional<qint64> status;
    std::optional<QString> tpList;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(SpecialListData);

using SpecialListEntity = JsonEnvelope<QList<SpecialListData>>;
JSON_RECORD_DECL(SpecialListEntity);
