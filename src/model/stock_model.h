#pragma once
// Server calls for the stock of goods.
#include "model/cart_model.h"

#include <QCoroTask>
#include <QStringList>

class StockModel {
public:
    // GET "report/stock/goods_sn": the serial numbers in stock of one SKU in one warehouse;
    // empty when the call fails (the HTTP client tells why).
    static QCoro::Task<QStringList> loadSnStock(qint64 goodsId, SkuIdMap idMap, std::optional<qint64> whseId);
};
