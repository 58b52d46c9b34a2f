#include "entity/mall/points_info_entity.h"

#include "json/json_record.h"

JSON_RECORD(PointsInfoData,
    F("bonus_points", bonusPoints),
    F("bonus_total", bonusTotal),
    F("bonus_type", bonusType),
    F("comment", comment),
    F("expire_month", expireMonth),
    F("firm_id", firmId),
    F("pay_money", payMoney),
    F("pay_permit", payPermit),
    F("pay_rate", payRate),
    F("pay_points", payPoints),
    F("remind_days", remindDays),
    F("remind_permit", remindPermit),
    F("repeat_other_promote", repeatOtherPromote),
    F("select_goods_type", selectGoodsType),
    F("status", status),
    F("tp_list", tpList));

JSON_ENVELOPE(PointsInfoEntity);
