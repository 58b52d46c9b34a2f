#include "model/stock_model.h"

#include "entity/report/stock_goods_sn_entity.h"
#include "network/dio_utils.h"

#include <memory>

QCoro::Task<QStringList> StockModel::loadSnStock(qint64 goodsId, SkuIdMap idMap, std::optional<qint64> whseId)
{
    expandSkuMap(idMap);
    DioUtils::Json query = DioUtils::Json::object();
    if (whseId)
        query["whse_id"] = *whseId;
    query["goods_id"] = goodsId;
    query["spec_id"] = idMap.value(SkuKey::spec);
    query["color_id"] = idMap.value(SkuKey::colour);
    query["size_id"] = idMap.value(SkuKey::size);
    auto received = std::make_shared<QStringList>();
    SuccessCallback<StockGoodsSnEntity> onSuccess = [received](const StockGoodsSnEntity &answer, std::optional<qint64>) {
        *received = answer.data.value_or(QStringList());
    };
    co_await DioUtils::requestNetwork<StockGoodsSnEntity>(Method::GET, QStringLiteral("report/stock/goods_sn"), query,
                                                          std::nullopt, onSuccess);
    QStringList out = *received;
    co_return out;
}
