#pragma once

// What the colour and size sheet and the sku picker both start from: the warehouse whose
// stock they show, and that stock.

#include "entity/report/goods_stock_detail_entity.h"
#include "model/bill/bill_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace skusheet {

struct Warehouse {
    std::optional<qint64> id;
    QString name;
};

// The line's own warehouse, else the bill's; none without either.
inline Warehouse startWarehouse(const CartGoods *goods, const BM *bm) {
    if (goods && goods->whseId)
        return {goods->whseId, goods->whseName};
    if (bm && bm->warehouse.id)
        return {bm->warehouse.id, bm->warehouse.name};
    return {};
}

// The goods' stock in the warehouse, as the newest load of the sheet: empty without a goods or
// a warehouse (nothing is asked for), none when a newer load started or the sheet went.
inline QCoro::Task<std::optional<QList<GoodsStockDetailData>>> stock(ScreenWork &work, const CartGoods *goods,
                                                                     std::optional<qint64> whseId) {
    const ScreenWork::Ticket self = work.latest(slot::stock);
    if (!goods || !whseId)
        co_return QList<GoodsStockDetailData>();
    const qint64 goodsId = goods->id;
    co_return co_await self(BM::loadBillGoodsStockDetail(goodsId, *whseId));
}

} // namespace skusheet
