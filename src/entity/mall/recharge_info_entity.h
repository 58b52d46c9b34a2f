#pragma once
// The firm's stored-value recharge rules: recharge steps and the price levels that take part.
#include "json/json_envelope.h"

struct RechargeInfoDataRecharge {
    std::optional<double> bonusMoney;
    std::optional<qint64> bonusPoints;
    std::optional<double> rechargeMoney;
};
JSON_RECORD_DECL(RechargeInfoDataRecharge);

struct RechargeInfoDataTpList {
    std::optional<qint64> levelId; // required
    std::optional<QString> levelName; // required
};
JSON_RECORD_DECL(RechargeInfoDataTpList);

struct RechargeInfoData {
    std::optional<bool> allTp;
    std::optional<qint64> firmId;
    QList<RechargeInfoDataRecharge> recharge;
    std::optional<qint64> status;
    std::optional<QList<RechargeInfoDataTpList>> tpList;
};
JSON_RECORD_DECL(RechargeInfoData);

using RechargeInfoEntity = JsonEnvelope<RechargeInfoData>;
JSON_RECORD_DECL(RechargeInfoEntity);
