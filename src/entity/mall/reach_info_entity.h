#pragma once
// A spend-threshold offer as edited and saved, with its steps.
#include "json/json_envelope.h"

struct ReachInfoDataReach {
    std::optional<double> reach;
    std::optional<QString> reachType;
    std::optional<double> reduce;
    std::optional<QString> reduceType;
};
JSON_RECORD_DECL(ReachInfoDataReach);

struct ReachInfoData {
    std::optional<QString> beginDate;
    std::optional<QString> createTime;
    std::optional<QString> endDate;
    std::optional<qint64> firmId;
    std::optional<qint64> id;
    std::optional<QString> name;
    QList<ReachInfoDataReach> reach;
    std::optional<bool> repeatOtherPromote;
    std::optional<qint64> selectGoodsType;
    std::optional<qint64> status;
    std::optional<QString> tpList;
    std::optional<qint64> userId;
};
JSON_RECORD_DECL(ReachInfoData);

using ReachInfoEntity = JsonEnvelope<ReachInfoData>;
JSON_RECORD_DECL(ReachInfoEntity);
