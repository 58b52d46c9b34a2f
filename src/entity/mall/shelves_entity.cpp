#include "entity/mall/shelves_entity.h"

#include "json/json_record.h"

JSON_RECORD(ShelvesDataTpList,
    F("level_id", levelId),
    F("level_name", levelName));

JSON_RECORD(ShelvesData,
    F("all_tp", allTp),
    F("comment", comment),
    F("create_time", createTime),
    F("id", id),
    F("moq", moq),
    F("sale_limit", saleLimit),
    F("status", status),
    F("total_goods", totalGoods),
    F("tp_list", tpList),
    F("user_id", userId));

JSON_ENVELOPE(ShelvesEntity);
