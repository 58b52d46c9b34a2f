#include "entity/report/goods_jxc_info_entity.h"

#include "json/json_record.h"

JSON_RECORD(GoodsJxcInfoData,
    F("date", date),
    F("id", id).unset(),
    F("qty", qty),
    F("total", total),
    F("tp_id", tpId),
    F("tp_name", tpName),
    F("type_id", typeId).unset(),
    F("summary", summary));

JSON_ENVELOPE(GoodsJxcInfoEntity);
