#include "entity/bill/bill_goods_stock_price_entity.h"

#include "json/json_record.h"

JSON_RECORD(BillGoodsStockPriceDataBatchList,
    F("code", code).unset(),
    F("price", price).unset(),
    F("prod_date", prodDate).unset(),
    F("qty", qty).unset());

JSON_RECORD(BillGoodsStockPriceData,
    F("batch_list", batchList),
    F("color_id", colorId).unset(),
    F("dual_qty", dualQty),
    F("goods_id", goodsId),
    F("order_qty", orderQty),
    F("price", price),
    F("qty", qty),
    F("size_id", sizeId),
    F("spec_id", specId),
    F("whse_id", whseId));

JSON_ENVELOPE(BillGoodsStockPriceEntity);

JSON_RECORD(BillGoodsPriceData,
    F("goods_id", goodsId),
    F("price", price),
    F("price_level_id", priceLevelId),
    F("spec_id", specId));

JSON_ENVELOPE(BillGoodsPriceEntity);

JSON_RECORD(BillGoodsStockData,
    F("goods_id", goodsId),
    F("qty", qty));

JSON_ENVELOPE(BillGoodsStockEntity);

JSON_RECORD(BillGoodsStockDetailDataDetail,
    F("color_id", colorId).unset(),
    F("qty", qty).unset(),
    F("size_id", sizeId).unset(),
    F("spec_id", specId).unset(),
    F("dual_qty", dualQty),
    F("price", price));

JSON_RECORD(BillGoodsStockDetailData,
    F("detail", detail),
    F("goods_id", goodsId).unset(),
    F("qty", qty).unset(),
    F("whse_id", whseId).unset(),
    F("price", price));

JSON_ENVELOPE(BillGoodsStockDetailEntity);

const BillGoodsStockPriceData *findStockPrice(const QList<BillGoodsStockPriceData> &list,
                                              qint64 goodsId, qint64 whseId, qint64 specId,
                                              qint64 colorId, qint64 sizeId)
{
    for (const auto &e : list) {
        if (e.goodsId == goodsId && e.whseId == whseId && e.specId == specId
            && e.colorId == colorId && e.sizeId == sizeId)
            return &e;
    }
    return nullptr;
}

const BillGoodsStockPriceDataBatchList *findStockBatch(const BillGoodsStockPriceData &entry,
                                                       const QString &code,
                                                       const QString &prodDate)
{
    for (const auto &b : entry.batchList) {
        if (b.code == code && b.prodDate == prodDate)
            return &b;
    }
    return nullptr;
}

const BillGoodsPriceData *findGoodsPrice(const QList<BillGoodsPriceData> &list, qint64 goodsId,
                                         qint64 specId, qint64 priceLevelId)
{
    for (const auto &e : list) {
        if (e.goodsId == goodsId && e.specId == specId && e.priceLevelId == priceLevelId)
            return &e;
    }
    return nullptr;
}
