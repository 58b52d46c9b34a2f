#include "json/json_value.h"
#include "model/report/price_track_model.h"

#include "model/service_call.h"
#include "network/dio_utils.h"

namespace {
const QString detailPath = QStringLiteral("report/price_track/detail");

} // namespace

QCoro::Task<QList<PriceTrackListData>> PriceTrackModel::loadListData(int page, int pageSize, std::optional<QString> desc) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    if (desc)
        query["desc"] = desc->toStdString();
    const std::optional<QList<PriceTrackListData>> answer =
        co_await servicecall::data<PriceTrackListEntity>(QStringLiteral("report/price_track/list"), query);
    co_return answer.value_or(QList<PriceTrackListData>());
}

QCoro::Task<QList<PriceTrackDetailData>> PriceTrackModel::loadDetailData(std::optional<qint64> goodsId, int page,
                                                                         int pageSize, std::optional<TpData> tp) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    if (tp) {
        query["tp_id"] = jsonOrNull(tp->id);
        query["tp_type"] = jsonOrNull(tp->type);
    }
    if (goodsId)
        query["goods_id"] = *goodsId;
    QList<PriceTrackDetailData> result;
    SuccessCallback<PriceTrackDetailEntity> onSuccess = [&result](const PriceTrackDetailEntity &e,
                                                                  std::optional<qint64>) {
        result = e.data.value_or(QList<PriceTrackDetailData>());
    };
    co_await DioUtils::requestNetwork<PriceTrackDetailEntity>(Method::GET, detailPath, query, std::nullopt, onSuccess);
    co_return result;
}

QCoro::Task<QList<PriceTrackBillData>> PriceTrackModel::trackBillList(int sortAsc, qint64 goodsId, int sortPrice,
                                                                      qint64 tpId) {
    Json query = Json::object();
    query["goods_id"] = goodsId;
    query["tp_id"] = tpId;
    query["desc"] = "id";
    query["status"] = 1;
    query["sort_price"] = sortPrice;
    query["asc"] = sortAsc;
    const std::optional<QList<PriceTrackBillData>> answer =
        co_await servicecall::data<PriceTrackBillEntity>(QStringLiteral("report/price_track/bill"), query);
    co_return answer.value_or(QList<PriceTrackBillData>());
}

QCoro::Task<bool> PriceTrackModel::updateTrackPrice(QList<PriceTrackDetailDataDetail> lines, Json query) {
    Json trackData = Json::array();
    for (const PriceTrackDetailDataDetail &line : lines) {
        Json item = Json::object();
        item["spec_id"] = jsonOrNull(line.specId);
        item["price"] = jsonOrNull(line.price);
        item["discount"] = jsonOrNull(line.discount);
        item["final_price"] = jsonOrNull(line.finalPrice);
        trackData.push_back(std::move(item));
    }
    Json body = Json::object();
    body["track_data"] = std::move(trackData);
    if (!query.is_object())
        query = Json::object();
    co_return co_await servicecall::done(Method::POST, detailPath, query, body);
}

QCoro::Task<bool> PriceTrackModel::deleteTrackPrice(qint64 goodsId, qint64 levelId, qint64 specId, qint64 tpId) {
    Json body = Json::object();
    body["goods_id"] = goodsId;
    body["tp_id"] = tpId;
    body["level_id"] = levelId;
    body["spec_id"] = specId;
    co_return co_await servicecall::done(Method::DELETE, detailPath, std::nullopt, body);
}
