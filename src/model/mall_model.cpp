#include "model/mall_model.h"

#include "network/dio_utils.h"
#include "util/language.h"

QCoro::Task<QList<PointsListData>> MallModel::getPointsList(int page, int pageSize, qint64 tpId) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["tp_id"] = tpId;
    QList<PointsListData> rows;
    SuccessCallback<PointsListEntity> onSuccess = [&rows](const PointsListEntity &e, std::optional<qint64>) {
        rows = e.data;
    };
    co_await DioUtils::requestNetwork<PointsListEntity>(Method::GET, QStringLiteral("mall/points/list"), query,
                                                        std::nullopt, onSuccess);
    co_return rows;
}

QCoro::Task<TpViewInfoData> MallModel::loadTpViewedInfo(qint64 tpId) {
    Json query = Json::object();
    query["id"] = tpId;
    TpViewInfoData info;
    SuccessCallback<TpViewInfoEntity> onSuccess = [&info](const TpViewInfoEntity &e, std::optional<qint64>) {
        info = e.data.value_or(TpViewInfoData{});
    };
    co_await DioUtils::requestNetwork<TpViewInfoEntity>(Method::GET, QStringLiteral("mina/tp/view_info"), query,
                                                        std::nullopt, onSuccess);
    co_return info;
}

QCoro::Task<QList<TpViewListData>> MallModel::loadTpViewedList(int page, bool asc, QString field, qint64 tpId) {
    Json query = Json::object();
    query["id"] = tpId;
    query["page"] = page;
    query["page_size"] = viewRequestSize;
    if (!field.isEmpty())
        query[asc ? "asc" : "desc"] = field.toStdString();
    QList<TpViewListData> rows;
    SuccessCallback<TpViewListEntity> onSuccess = [&rows](const TpViewListEntity &e, std::optional<qint64>) {
        rows = e.data;
    };
    co_await DioUtils::requestNetwork<TpViewListEntity>(Method::GET, QStringLiteral("mina/tp/view_list"), query,
                                                        std::nullopt, onSuccess);
    co_return rows;
}

qint64 MallModel::usedPoints(const PointsListData &row) { return row.createPoints.value_or(0) - row.points.value_or(0); }

QList<ViewGoodsSort::Option> ViewGoodsSort::options() {
    return {{tt(QStringLiteral("浏览时间")), tt(QStringLiteral("按最近浏览时间排序")), QStringLiteral("view_time")},
            {tt(QStringLiteral("浏览次数")), tt(QStringLiteral("按货品浏览次数排序")), QStringLiteral("view_count")}};
}

void ViewGoodsSort::choose(int option) {
    asc = !asc;
    index = option;
}

QString ViewGoodsSort::field() const { return options().value(index).field; }
