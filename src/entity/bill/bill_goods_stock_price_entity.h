#pragma once
// Stock, cost and price look-ups of the goods of a bill being entered.
#include "json/json_envelope.h"

struct BillGoodsStockPriceDataBatchList {
    std::optional<QString> code;
    std::optional<double> price;
    std::optional<QString> prodDate;
    std::optional<double> qty;
};
JSON_RECORD_DECL(BillGoodsStockPriceDataBatchList);

struct BillGoodsStockPriceData {
    QList<BillGoodsStockPriceDataBatchList> batchList;
    std::optional<qint64> colorId;
    double dualQty = 0.0;
    std::optional<qint64> goodsId;
    double orderQty = 0.0;
    double price = 0.0;
    double qty = 0.0;
    qint64 sizeId = 0;
    qint64 specId = 0;
    qint64 whseId = 0;
};
JSON_RECORD_DECL(BillGoodsStockPriceData);

using BillGoodsStockPriceEntity = JsonEnvelope<QList<BillGoodsStockPriceData>, JsonUnset::Msg | JsonUnset::RetCode>;
JSON_RECORD_DECL(BillGoodsStockPriceEntity);

struct BillGoodsPriceData {
    std::optional<qint64> goodsId;
    double price = 0.0;
    std::optional<qint64> priceLevelId;
    std::optional<qint64> specId;
};
JSON_RECORD_DECL(BillGoodsPriceData);

using BillGoodsPriceEntity = JsonEnvelopeOf<QList<BillGoodsPriceData>, QString, qint64>;
JSON_RECORD_DECL(BillGoodsPriceEntity);

struct BillGoodsStockData {
    std::optional<qint64> goodsId;
    std::optional<double> qty;
};
JSON_RECORD_DECL(BillGoodsStockData);

using BillGoodsStockEntity = JsonEnvelope<QList<BillGoodsStockData>>;
JSON_RECORD_DECL(BillGoodsStockEntity);

struct BillGoodsStockDetailDataDetail {
    std::optional<qint64> colorId;
    std::optional<double> qty;
    std::optional<qint64> sizeId;
    std::optional<qint64> specId;
    std::optional<double> dualQty;
    std::optional<double> price;
};
JSON_RECORD_DECL(BillGoodsStockDetailDataDetail);

struct BillGoodsStockDetailData {
    QList<BillGoodsStockDetailDataDetail> detail;
    std::optional<qint64> goodsId;
    std::optional<double> qty;
    std::optional<qint64> whseId;
    std::optional<double> price;
};
JSON_RECORD_DECL(BillGoodsStockDetailData);

using BillGoodsStockDetailEntity = JsonEnvelope<QList<BillGoodsStockDetailData>, JsonUnset::All>;
JSON_RECORD_DECL(BillGoodsStockDetailEntity);

// Look-ups into the answers above. Each gives nullptr when no entry matches.
// The stock entry of one SKU in one warehouse.
const BillGoodsStockPriceData *findStockPrice(const QList<BillGoodsStockPriceData> &list,
                                              qint64 goodsId, qint64 whseId, qint64 specId,
                                              qint64 colorId, qint64 sizeId);
// The batch of a stock entry with that batch number and production date.
const BillGoodsStockPriceDataBatchList *findStockBatch(const BillGoodsStockPriceData &entry,
                                                       const QString &code,
                                                       const QString &prodDate);
// The price of one goods for one spec and one price level.
const BillGoodsPriceData *findGoodsPrice(const QList<BillGoodsPriceData> &list, qint64 goodsId,
                                         qint64 specId, qint64 priceLevelId);
