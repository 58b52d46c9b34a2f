#include "entity/report/goods_pur_history_entity.h"

#include "entity/report/goods_history_row_fields.h"

JSON_RECORD_OF(GoodsPurHistoryData, GoodsHistoryRow,
    F("dual_qty", dualQty));

JSON_ENVELOPE(GoodsPurHistoryEntity);
