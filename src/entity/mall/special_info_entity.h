#pragma once
// A special-price promotion as edited and saved.
#include "json/json_envelope.h"

struct SpecialInfoData {
    std::optional<QString> beginDate;
    std::optional<QString> createTime;
    std::optional<QString> dayBeginTime;
    std::optional<QString> dayEndTime;
    std::optional<QString> endDate;
    std::optional<qint64> firmId;
    std::optional<QList<qint64>> goodsIdList;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> repeatDays;
    std::optional<QString> repeatType;
    std::optional<qint64> status;
    std::optional<QString> tpList;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(SpecialInfoData);

using SpecialInfoEntity = JsonEnvelope<SpecialInfoData>;
JSON_RECORD_DECL(SpecialInfoEntity);
