#include "model/mall/mall_model.h"

#include "network/dio_utils.h"
#include "util/language.h"

namespace {
using MallJson = nlohmann::ordered_json;

template <class T> QList<T> mallListOf(const std::optional<QList<T>> &data) { return data.value_or(QList<T>()); }
template <class T> QList<T> mallListOf(const QList<T> &data) { return data; }

// One list call: the envelope's "data" list, empty when the answer holds none or failed.
template <class Entity, class Row>
QCoro::Task<QList<Row>> mallList(Method method, QString path, MallJson query, std::optional<MallJson> body = std::nullopt) {
    QList<Row> rows;
    SuccessCallback<Entity> onSuccess = [&rows](const Entity &e, std::optional<qint64>) { rows = mallListOf(e.data); };
    co_await DioUtils::requestNetwork<Entity>(method, path, std::move(query), std::move(body), onSuccess);
    co_return rows;
}

MallJson mallPageQuery(int page, int pageSize) {
    MallJson query = MallJson::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    return query;
}

MallJson mallIdArray(const QList<qint64> &ids) {
    MallJson out = MallJson::array();
    for (qint64 id : ids)
        out.push_back(id);
    return out;
}

QCoro::Task<bool> mallDelete(QString path, std::optional<qint64> id) {
    if (!id)
        co_return false;
    bool done = false;
    SuccessCallback<MallJson> onSuccess = [&done](const MallJson &, std::optional<qint64>) { done = true; };
    MallJson query = MallJson::object();
    query["id"] = *id;
    co_await DioUtils::requestNetwork<MallJson>(Method::DELETE, path, query, std::nullopt, onSuccess);
    co_return done;
}

// A save of the shop counts only at "retCode" 0 exactly.
QCoro::Task<bool> mallSaveAtZero(Method method, QString path, MallJson body) {
    bool done = false;
    SuccessCallback<MallJson> onSuccess = [&done](const MallJson &answer, std::optional<qint64> code) {
        done = code == 0 && answer.is_object();
    };
    co_await DioUtils::requestNetwork<MallJson>(method, path, MallJson::object(), std::move(body), onSuccess);
    co_return done;
}
} // namespace

QCoro::Task<std::optional<MallShopData>> MallModel::getShopInfo(bool *ok) {
    std::optional<MallShopData> shop;
    bool answered = false;
    SuccessCallback<MallShopEntity> onSuccess = [&shop, &answered](const MallShopEntity &e, std::optional<qint64>) {
        shop = e.data;
        answered = true;
    };
    co_await DioUtils::requestNetwork<MallShopEntity>(Method::GET, QStringLiteral("mall/shop/info"), Json::object(),
                                                      std::nullopt, onSuccess);
    if (ok)
        *ok = answered;
    co_return shop;
}

QCoro::Task<QList<PointsListData>> MallModel::getPointsList(int page, int pageSize, qint64 tpId) {
    Json query = mallPageQuery(page, pageSize);
    query["tp_id"] = tpId;
    co_return co_await mallList<PointsListEntity, PointsListData>(Method::GET, QStringLiteral("mall/points/list"), query);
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
    co_return co_await mallList<TpViewListEntity, TpViewListData>(Method::GET, QStringLiteral("mina/tp/view_list"), query);
}

QCoro::Task<QList<RawGoodsData>> MallModel::getRowGoodsList(QList<qint64> goodsIds) {
    Json body = Json::object();
    body["goods_id_list"] = mallIdArray(goodsIds);
    co_return co_await mallList<RawGoodsEntity, RawGoodsData>(Method::POST, QStringLiteral("base/goods/raw_goods_list"),
                                                              Json::object(), body);
}

QCoro::Task<QList<SpecialGoodsData>> MallModel::getSpecialGoodsList(qint64 priceLevelId, QList<qint64> goodsIds,
                                                                    std::optional<qint64> promoteId) {
    Json body = Json::object();
    body["price_level_id"] = priceLevelId;
    body["goods_id_list"] = mallIdArray(goodsIds);
    body["promote_id"] = promoteId ? Json(*promoteId) : Json();
    co_return co_await mallList<SpecialGoodsEntity, SpecialGoodsData>(
        Method::POST, QStringLiteral("mall/special/raw_goods_list"), Json::object(), body);
}

QCoro::Task<QList<CouponListData>> MallModel::getCouponList(int page, int pageSize, qint64 status) {
    Json query = mallPageQuery(page, pageSize);
    query["status"] = status;
    co_return co_await mallList<CouponListEntity, CouponListData>(Method::GET, QStringLiteral("mall/coupon/list"), query);
}

QCoro::Task<QList<LimitListData>> MallModel::getLimitList(int page, int pageSize) {
    Json query = mallPageQuery(page, pageSize);
    query["backend_access"] = true;
    co_return co_await mallList<LimitListEntity, LimitListData>(Method::GET, QStringLiteral("mall/limit/list"), query);
}

QCoro::Task<QList<ReachListData>> MallModel::getReachList(int page, int pageSize) {
    Json query = mallPageQuery(page, pageSize);
    query["backend_access"] = true;
    co_return co_await mallList<ReachListEntity, ReachListData>(Method::GET, QStringLiteral("mall/reach/list"), query);
}

QCoro::Task<QList<SpecialListData>> MallModel::getSpecialList(int page, int pageSize) {
    Json query = mallPageQuery(page, pageSize);
    query["backend_access"] = true;
    co_return co_await mallList<SpecialListEntity, SpecialListData>(Method::GET, QStringLiteral("mall/special/list"),
                                                                    query);
}

QCoro::Task<QList<ShareListData>> MallModel::getShareList(int page, int pageSize) {
    co_return co_await mallList<ShareListEntity, ShareListData>(Method::GET, QStringLiteral("mina/share/scene"),
                                                                mallPageQuery(page, pageSize));
}

QCoro::Task<bool> MallModel::deleteCoupon(std::optional<qint64> id) {
    co_return co_await mallDelete(QStringLiteral("mall/coupon/info"), id);
}
QCoro::Task<bool> MallModel::deleteLimit(std::optional<qint64> id) {
    co_return co_await mallDelete(QStringLiteral("mall/limit/info"), id);
}
QCoro::Task<bool> MallModel::deleteReach(std::optional<qint64> id) {
    co_return co_await mallDelete(QStringLiteral("mall/reach/info"), id);
}
QCoro::Task<bool> MallModel::deleteSpecial(std::optional<qint64> id) {
    co_return co_await mallDelete(QStringLiteral("mall/special/info"), id);
}

bool MallModel::buttonIsNew(const std::optional<MallHomeData> &home) { return !home || !home->id; }

MallModel::Json MallModel::buttonBody(const Json &button, const std::optional<MallHomeData> &home) {
    Json body = Json::object();
    body["id"] = home && home->id ? *home->id : 0;
    body["status"] = home && home->status ? *home->status : 1;
    body["button"] = button;
    return body;
}

QCoro::Task<bool> MallModel::saveMallButton(Json button, std::optional<MallHomeData> home) {
    const Method method = buttonIsNew(home) ? Method::POST : Method::PUT;
    co_return co_await mallSaveAtZero(method, QStringLiteral("mall/button"), buttonBody(button, home));
}

QCoro::Task<std::optional<MallSelectionData>> MallModel::getMallSelectionInfo(bool *ok) {
    std::optional<MallSelectionData> design;
    bool answered = false;
    SuccessCallback<MallSelectionEntity> onSuccess = [&design, &answered](const MallSelectionEntity &e,
                                                                          std::optional<qint64>) {
        design = e.data;
        answered = true;
    };
    co_await DioUtils::requestNetwork<MallSelectionEntity>(Method::GET, QStringLiteral("mall/selection/info"),
                                                           Json::object(), std::nullopt, onSuccess);
    if (ok)
        *ok = answered;
    co_return design;
}

MallModel::Json MallModel::selectionBody(const MallSelectionData &data) {
    Json list = Json::array();
    for (const MallSelectionDataL &entry : data.ls)
        list.push_back(MallSelectionDataLToJson(entry).value_or(Json::object()));
    Json body = Json::object();
    body["style"] = data.style ? Json(*data.style) : Json();
    body["list"] = list;
    return body;
}

QCoro::Task<bool> MallModel::saveMallSelectionInfo(MallSelectionData data) {
    co_return co_await mallSaveAtZero(Method::POST, QStringLiteral("mall/selection/info"), selectionBody(data));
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
