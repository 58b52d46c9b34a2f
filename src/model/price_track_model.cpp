#include "json/json_value.h"
#include "model/price_track_model.h"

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
    QList<PriceTrackListData> result;
    SuccessCallback<PriceTrackListEntity> onSuccess = [&result](const PriceTrackListEntity &e, std::optional<qint64>) {
        result = e.data.value_or(QList<PriceTrackListData>());
    };
    co_await DioUtils::requestNetwork<PriceTrackListEntity>(Method::GET, QStringLiteral("report/price_track/list"),
                                                            query, std::nullopt, onSuccess);
    co_return result;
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
    QList<PriceTrackBillData> result;
    SuccessCallback<PriceTrackBillEntity> onSuccess = [&result](const PriceTrackBillEntity &e, std::optional<qint64>) {
        result = e.data.value_or(QList<PriceTrackBillData>());
    };
    co_await DioUtils::requestNetwork<PriceTrackBillEntity>(Method::GET, QStringLiteral("report/price_track/bill"),
                                                            query, std::nullopt, onSuccess);
    co_return result;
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
    bool ok = false;
    SuccessCallback<Json> onSuccess = [&ok](const Json &, std::optional<qint64>) { ok = true; };
    if (!query.is_object())
        query = Json::object();
    co_await DioUtils::requestNetwork<Json>(Method::POST, detailPath, query, body, onSuccess);
    co_return ok;
}

QCoro::Task<bool> PriceTrackModel::deleteTrackPrice(qint64 goodsId, qint64 levelId, qint64 specId, qint64 tpId) {
    Json body = Json::object();
    body["goods_id"] = goodsId;
    body["tp_id"] = tpId;
    body["level_id"] = levelId;
    body["spec_id"] = specId;
    bool ok = false;
    SuccessCallback<Json> onSuccess = [&ok](const Json &, std::optional<qint64>) { ok = true; };
    co_await DioUtils::requestNetwork<Json>(Method::DELETE, detailPath, std::nullopt, body, onSuccess);
    co_return ok;
}
