#include "entity/home/sys_trade_entity.h"

#include "json/json_record.h"

JSON_RECORD(SysTradeData,
    F("id", id).unset(),
    F("name", name));

JSON_ENVELOPE(SysTradeEntity);
