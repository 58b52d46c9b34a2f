#include "entity/report/sn_track_entity.h"

#include "json/json_record.h"

JSON_RECORD(SnTrackData,
    F("code", code),
    F("date", date),
    F("create_time", createTime),
    F("account_time", accountTime),
    F("goods_name", goodsName),
    F("id", id).unset(),
    F("sn_code", snCode),
    F("tp_name", tpName),
    F("type_id", typeId).unset(),
    F("whse_ex_name", whseExName),
    F("whse_name", whseName),
    F("comment", comment),
    F("summary", summary));

JSON_ENVELOPE(SnTrackEntity);
