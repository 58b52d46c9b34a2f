#include "model/goods_total_model.h"

#include "network/dio_utils.h"

#include <memory>

QCoro::Task<QList<GoodsJxcListData>> GoodsTotalModel::getGoodsJxcList(qint64 goodsId, int page, int pageSize) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["goods_id"] = goodsId;
    buildCommonParams(query);
    auto rows = std::make_shared<QList<GoodsJxcListData>>();
    SuccessCallback<GoodsJxcListEntity> onSuccess = [rows](const GoodsJxcListEntity &answer, std::optional<qint64>) {
        if (answer.data)
            *rows = *answer.data;
    };
    co_await DioUtils::requestNetwork<GoodsJxcListEntity>(Method::GET, QStringLiteral("report/goods_jxc/list"),
                                                          std::move(query), std::nullopt, onSuccess);
    QList<GoodsJxcListData> out = std::move(*rows);
    co_return out;
}

QCoro::Task<std::optional<GoodsTpCountData>> GoodsTotalModel::getGoodsTpCount(qint64 goodsId) {
    Json query = Json::object();
    query["id"] = goodsId;
    buildCommonParams(query);
    auto got = std::make_shared<std::optional<GoodsTpCountData>>();
    SuccessCallback<GoodsTpCountEntity> onSuccess = [got](const GoodsTpCountEntity &answer, std::optional<qint64>) {
        *got = answer.data.value_or(GoodsTpCountData{});
    };
    co_await DioUtils::requestNetwork<GoodsTpCountEntity>(Method::GET, QStringLiteral("report/goods_sale/tp_count"),
                                                          std::move(query), std::nullopt, onSuccess);
    std::optional<GoodsTpCountData> out = std::move(*got);
    co_return out;
}
