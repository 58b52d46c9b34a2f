#include "entity/mall/tp_view_info_entity.h"

#include "json/json_record.h"

JSON_RECORD(TpViewInfoData,
    F("count", count),
    F("goods_id", goodsId),
    F("goods_name", goodsName),
    F("last_time", lastTime),
    F("sum_count", sumCount));

JSON_ENVELOPE(TpViewInfoEntity);
