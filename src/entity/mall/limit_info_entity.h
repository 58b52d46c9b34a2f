#pragma once
// A limited-time discount as edited and saved, with its rates by price level.
#include "json/json_envelope.h"

struct LimitInfoDataDiscount {
    std::optional<double> discount;
    std::optional<qint64> levelId;
    std::optional<QString> levelName;
};
JSON_RECORD_DECL(LimitInfoDataDiscount);

struct LimitInfoData {
    std::optional<QString> beginDate;
    std::optional<QString> createTime;
    std::optional<QString> dayBeginTime;
    std::optional<QString> dayEndTime;
    std::optional<QList<std::optional<LimitInfoDataDiscount>>> discount; // may hold holes
    std::optional<QString> endDate;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> repeatDays;
    std::optional<QString> repeatType;
    std::optional<qint64> selectGoodsType;
    std::optional<qint64> status;
    QString tpList;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(LimitInfoData);

using LimitInfoEntity = JsonEnvelope<LimitInfoData>;
JSON_RECORD_DECL(LimitInfoEntity);
