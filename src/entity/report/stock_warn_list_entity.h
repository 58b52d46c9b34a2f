#pragma once
// Goods whose stock is outside their limits in one warehouse.
#include "entity/home/goods_stock_warn_entity.h"
#include "json/json_envelope.h"

// A dashboard warning row with the goods' unit and the quantity on order.
struct StockWarnListData : GoodsStockWarnDataUpperList {
    std::optional<QString> unitName;
    std::optional<qint64> orderQty;
};
JSON_RECORD_DECL(StockWarnListData);

using StockWarnListEntity = JsonEnvelope<QList<StockWarnListData>>;
JSON_RECORD_DECL(StockWarnListEntity);
