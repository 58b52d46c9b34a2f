#include "entity/report/goods_jxc_info_entity.h"

#include "entity/report/goods_history_row_fields.h"

JSON_RECORD_OF(GoodsJxcInfoData, GoodsHistoryRow,
    F("summary", summary));

JSON_ENVELOPE(GoodsJxcInfoEntity);
