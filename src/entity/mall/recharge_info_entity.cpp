#include "entity/mall/recharge_info_entity.h"

#include "json/json_record.h"

JSON_RECORD(RechargeInfoDataRecharge,
    F("bonus_money", bonusMoney),
    F("bonus_points", bonusPoints),
    F("recharge_money", rechargeMoney));

JSON_RECORD(RechargeInfoDataTpList,
    F("level_id", levelId).unset(),
    F("level_name", levelName).unset());

JSON_RECORD(RechargeInfoData,
    F("all_tp", allTp),
    F("firm_id", firmId),
    F("recharge", recharge),
    F("status", status),
    F("tp_list", tpList));

JSON_ENVELOPE(RechargeInfoEntity);
