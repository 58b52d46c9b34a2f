#pragma once
// A row of the limited-time discount list.
#include "json/json_envelope.h"

struct LimitListData {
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
    std::optional<qint64> selectGoodsType;
    std::optional<qint64> status;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(LimitListData);

using LimitListEntity = JsonEnvelope<QList<LimitListData>>;
JSON_RECORD_DECL(LimitListEntity);
