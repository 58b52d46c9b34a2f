#pragma once
// The firm's customer points rules; the writer's object is the "points" part of the rules' save
// body.
#include "json/json_envelope.h"

struct PointsInfoData {
    std::optional<qint64> bonusPoints;
    std::optional<qint64> bonusTotal;
    std::optional<QString> bonusType;
    std::optional<QString> comment;
    std::optional<qint64> expireMonth;
    std::optional<qint64> firmId;
    std::optional<double> payMoney;
    std::optional<bool> payPermit;
    std::optional<double> payRate;
    std::optional<qint64> payPoints;
    std::optional<qint64> remindDays;
    std::optional<bool> remindPermit;
    std::optional<bool> repeatOtherPromote;
    std::optional<qint64> selectGoodsType;
    std::optional<qint64> status;
    std::optional<QString> tpList;
};
JSON_RECORD_DECL(PointsInfoData);

using PointsInfoEntity = JsonEnvelope<PointsInfoData>;
JSON_RECORD_DECL(PointsInfoEntity);
