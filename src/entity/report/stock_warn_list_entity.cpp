#include "entity/report/stock_warn_list_entity.h"

#include "entity/home/goods_stock_warn_fields.h"

JSON_RECORD_OF(StockWarnListData, GoodsStockWarnDataUpperList,
    F("unit_name", unitName),
    F("order_qty", orderQty));

JSON_ENVELOPE(StockWarnListEntity);
