#include "model/report/goods_total_model.h"

#include "model/config/firm.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/language.h"

namespace {
using GtmJson = nlohmann::ordered_json;

template <class Entity, class Row> QCoro::Task<QList<Row>> goodsTotalRows(QString path, GtmJson query) {
    co_return co_await servicecall::rows<Entity, QList<Row>>(std::move(path), std::move(query));
}

template <class Entity, class Record> QCoro::Task<std::optional<Record>> goodsTotalRecord(QString path, GtmJson query) {
    co_return co_await servicecall::data<Entity>(std::move(path), std::move(query));
}

// The "data" object of the awaited answer; {} without one or on failure.
QCoro::Task<GtmJson> goodsTotalSums(QString path, GtmJson query) {
    const SuccessCallback<GtmJson> noCallback;
    const std::optional<GtmJson> answer = co_await DioUtils::requestData<GtmJson>(Method::GET, path, noCallback, query);
    GtmJson sums = GtmJson::object();
    if (answer && answer->is_object())
        if (const auto data = answer->find("data"); data != answer->end() && data->is_object())
            sums = *data;
    co_return sums;
}

// The analysis reads dates only: the day part of the filter's date-times.
void goodsTotalDatesOnly(GtmJson &query) {
    for (const char *key : {"start_time", "end_time"}) {
        const auto it = query.find(key);
        if (it != query.end() && it->is_string())
            *it = it->get<std::string>().substr(0, 10);
    }
}

GoodsSortOption goodsTotalOption(const char *title, const char *tips, const char *key) {
    return GoodsSortOption{tt(QString::fromUtf8(title)), tt(QString::fromUtf8(tips)), QString::fromUtf8(key)};
}
} // namespace

GoodsTotalModel::GoodsTotalModel() {
    const auto o = goodsTotalOption;
    purSortList = {o("时间", "系统默认顺序", ""), o("数量", "按货品进货数量进行排序", "qty"),
                   o("笔数", "按照货品共进货了多少单进行排序", "count"), o("金额", "按货品进货金额进行排序", "total")};
    saleSortList = {o("时间", "系统默认顺序", ""), o("数量", "按货品销售数量进行排序", "qty"),
                    o("笔数", "按照货品共销售了多少单进行排序", "count"), o("金额", "按货品销售金额进行排序", "total"),
                    o("毛利", "按货品毛利进行排序", "profit")};
    tpSortList = {o("排序-金额", "", "total"), o("排序-数量", "", "qty"), o("排序-利润", "", "profit"),
                  o("排序-均价", "", "price")};
}

std::pair<const char *, QString> GoodsTotalModel::applySort(GoodsSortState &state, const QList<GoodsSortOption> &list,
                                                            int index, bool picked) {
    if (index == state.index) {
        if (picked)
            state.asc = !state.asc;
    } else {
        state.asc = false;
    }
    state.index = index;
    return {state.asc ? "asc" : "desc", list.value(index).key};
}

std::pair<const char *, QString> GoodsTotalModel::applySort(const QList<GoodsSortOption> &list, int index, bool picked) {
    GoodsSortState own{sortIndex, sortAsc};
    const auto out = applySort(own, list, index, picked);
    sortIndex = own.index;
    sortAsc = own.asc;
    return out;
}

GoodsTotalModel::Json GoodsTotalModel::goodsListQuery(const QList<GoodsSortOption> &sorts, int page, int pageSize,
                                                      const GoodsListQueryArgs &args) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    buildCommonParams(query, args.q);
    if (args.sortIndex) {
        const auto [key, value] = applySort(sorts, *args.sortIndex, args.sortPicked);
        query[key] = value.toStdString();
    } else if (args.gridSortKey && args.gridSortAsc) {
        query[*args.gridSortAsc ? "asc" : "desc"] = args.gridSortKey->toStdString();
    }
    query["expand_sku"] = args.expandSku;
    return query;
}

GoodsTotalModel::Json GoodsTotalModel::tpTotalQuery(qint64 goodsId, int index, const QString &kind, int page,
                                                    bool sortPicked, GoodsSortState *sort) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = kTpPageSize;
    query["goods_id"] = goodsId;
    query["tp_type"] = kind.toStdString();
    buildCommonParams(query);
    const auto [key, value] =
        sort ? applySort(*sort, tpSortList, index, sortPicked) : applySort(tpSortList, index, sortPicked);
    query[key] = value.toStdString();
    return query;
}

GoodsTotalModel::Json GoodsTotalModel::jxcListQuery(std::optional<qint64> goodsId, int page, int pageSize,
                                                    const std::optional<QString> &searchStr,
                                                    const std::optional<QString> &gridSortField,
                                                    const std::optional<bool> &gridSortAsc) const {
    Json query = Json::object();
    query["grp_type"] = 0;
    query["page"] = page;
    query["page_size"] = pageSize;
    buildCommonParams(query);
    if (gridSortField && gridSortAsc)
        query[*gridSortAsc ? "asc" : "desc"] = gridSortField->toStdString();
    if (goodsId)
        query["goods_id"] = *goodsId;
    if (searchStr)
        query["q"] = searchStr->toStdString();
    return query;
}

GoodsTotalModel::Json GoodsTotalModel::jxcListSumQuery(std::optional<qint64> goodsId,
                                                       const std::optional<QString> &searchStr) const {
    Json query = Json::object();
    query["grp_type"] = 0;
    buildCommonParams(query);
    if (goodsId)
        query["goods_id"] = *goodsId;
    if (searchStr)
        query["q"] = searchStr->toStdString();
    return query;
}

GoodsTotalModel::Json GoodsTotalModel::analysisQuery(std::optional<bool> asc, const std::optional<QString> &sortField,
                                                     const QList<int> &groups, int page, int pageSize) const {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    static const char *const kGroupKeys[] = {"grp_day", "grp_month", "grp_shop", "grp_whse", "grp_goods", "grp_class"};
    for (int code = 0; code < 6; ++code)
        if (groups.contains(code))
            query[kGroupKeys[code]] = true;
    QStringList types;
    for (int i = 0; i < Firm::attrTypeList.size(); ++i)
        if (groups.contains(6 + i))
            types << QString::number(Firm::attrTypeList[i].id.value_or(0));
    if (!types.isEmpty())
        query["grp_attr_types"] = types.join(QLatin1Char(',')).toStdString();
    if (asc && sortField)
        query[*asc ? "asc" : "desc"] = sortField->toStdString();
    buildCommonParams(query);
    goodsTotalDatesOnly(query);
    return query;
}

GoodsTotalModel::Json GoodsTotalModel::analysisSumQuery() const {
    Json query = Json::object();
    query["page"] = 1;
    query["page_size"] = 50;
    buildCommonParams(query);
    goodsTotalDatesOnly(query);
    return query;
}

QCoro::Task<std::optional<GoodsPurListData>> GoodsTotalModel::getGoodsPurchaseList(int page, int pageSize,
                                                                                   GoodsListQueryArgs args) {
    co_return co_await goodsTotalRecord<GoodsPurListEntity, GoodsPurListData>(
        QStringLiteral("report/goods_pur/list"), goodsListQuery(purSortList, page, pageSize, args));
}

QCoro::Task<std::optional<GoodsSaleListData>> GoodsTotalModel::getGoodsSaleList(int page, int pageSize,
                                                                                GoodsListQueryArgs args) {
    co_return co_await goodsTotalRecord<GoodsSaleListEntity, GoodsSaleListData>(
        QStringLiteral("report/goods_sale/list"), goodsListQuery(saleSortList, page, pageSize, args));
}

QCoro::Task<std::optional<GoodsPurInfoData>> GoodsTotalModel::getGoodsPurchaseInfo(qint64 goodsId) {
    Json query = Json::object();
    query["goods_id"] = goodsId;
    buildCommonParams(query);
    co_return co_await goodsTotalRecord<GoodsPurInfoEntity, GoodsPurInfoData>(QStringLiteral("report/goods_pur/info"),
                                                                              query);
}

QCoro::Task<std::optional<GoodsSaleInfoData>> GoodsTotalModel::getGoodsSaleInfo(qint64 goodsId) {
    Json query = Json::object();
    query["goods_id"] = goodsId;
    buildCommonParams(query);
    co_return co_await goodsTotalRecord<GoodsSaleInfoEntity, GoodsSaleInfoData>(
        QStringLiteral("report/goods_sale/info"), query);
}

namespace {
GtmJson goodsTotalHistoryQuery(const ReportModel &model, qint64 goodsId, int page, int pageSize) {
    GtmJson query = GtmJson::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["goods_id"] = goodsId;
    model.buildCommonParams(query);
    return query;
}
} // namespace

QCoro::Task<QList<GoodsPurHistoryData>> GoodsTotalModel::getGoodsPurchaseHistory(qint64 goodsId, int page, int pageSize) {
    co_return co_await goodsTotalRows<GoodsPurHistoryEntity, GoodsPurHistoryData>(
        QStringLiteral("report/goods_pur/history"), goodsTotalHistoryQuery(*this, goodsId, page, pageSize));
}

QCoro::Task<QList<GoodsSaleHistoryData>> GoodsTotalModel::getGoodsSaleHistory(qint64 goodsId, int page, int pageSize) {
    co_return co_await goodsTotalRows<GoodsSaleHistoryEntity, GoodsSaleHistoryData>(
        QStringLiteral("report/goods_sale/history"), goodsTotalHistoryQuery(*this, goodsId, page, pageSize));
}

QCoro::Task<QList<GoodsTotalClassData>> GoodsTotalModel::getGoodsPurClassList(qint64 parentClassId, int page,
                                                                              int pageSize, QString search,
                                                                              QString totalType) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["class_id"] = parentClassId;
    query["total_type"] = totalType.toStdString();
    buildCommonParams(query, search);
    co_return co_await goodsTotalRows<GoodsTotalClassEntity, GoodsTotalClassData>(
        QStringLiteral("report/goods_pur/class"), query);
}

QCoro::Task<QList<GoodsTpTotalData>> GoodsTotalModel::GoodsTpTotalList(qint64 goodsId, int index, QString kind,
                                                                       int page, bool sortPicked, GoodsSortState *sort) {
    const QString path = kind == QStringLiteral("销售") ? QStringLiteral("report/goods_sale/tp")
                                                        : QStringLiteral("report/goods_pur/tp");
    co_return co_await goodsTotalRows<GoodsTpTotalEntity, GoodsTpTotalData>(
        path, tpTotalQuery(goodsId, index, kind, page, sortPicked, sort));
}

QCoro::Task<std::optional<GoodsTpCountData>> GoodsTotalModel::getGoodsTpCount(qint64 goodsId) {
    Json query = Json::object();
    query["id"] = goodsId;
    const SuccessCallback<GoodsTpCountEntity> noCallback;
    const std::optional<GoodsTpCountEntity> answer = co_await DioUtils::requestData<GoodsTpCountEntity>(
        Method::GET, QStringLiteral("report/goods_sale/tp_count"), noCallback, query);
    co_return answer ? answer->data : std::nullopt;
}

QCoro::Task<QList<GoodsJxcListData>> GoodsTotalModel::getGoodsJxcList(std::optional<qint64> goodsId, int page,
                                                                       int pageSize, std::optional<QString> searchStr,
                                                                       std::optional<QString> gridSortField,
                                                                       std::optional<bool> gridSortAsc) {
    co_return co_await goodsTotalRows<GoodsJxcListEntity, GoodsJxcListData>(
        QStringLiteral("report/goods_jxc/list"),
        jxcListQuery(goodsId, page, pageSize, searchStr, gridSortField, gridSortAsc));
}

QCoro::Task<GoodsTotalModel::Json> GoodsTotalModel::getGoodsJxcListSum(std::optional<qint64> goodsId,
                                                                       std::optional<QString> searchStr) {
    co_return co_await goodsTotalSums(QStringLiteral("report/goods_jxc/list/sum"), jxcListSumQuery(goodsId, searchStr));
}

QCoro::Task<QList<GoodsJxcInfoData>> GoodsTotalModel::getGoodsJxcHistory(qint64 goodsId, int page, int pageSize) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["id"] = goodsId;
    query["grp_index"] = 0;
    buildCommonParams(query);
    co_return co_await goodsTotalRows<GoodsJxcInfoEntity, GoodsJxcInfoData>(QStringLiteral("report/goods_jxc/history"),
                                                                            query);
}

QCoro::Task<QList<GoodsTotalModel::Json>> GoodsTotalModel::goodsJxcAnalysis(std::optional<bool> asc,
                                                                            std::optional<QString> sortField,
                                                                            QList<int> groups, int page, int pageSize) {
    QList<Json> rows;
    SuccessCallback<Json> onSuccess = [&rows](const Json &answer, std::optional<qint64>) {
        if (!answer.is_object())
            return;
        const auto data = answer.find("data");
        if (data == answer.end() || !data->is_array())
            return;
        for (const Json &row : *data)
            if (row.is_object())
                rows.append(row);
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("report/goods_jxc/analysis"),
                                            analysisQuery(asc, sortField, groups, page, pageSize), std::nullopt,
                                            onSuccess);
    co_return rows;
}

QCoro::Task<GoodsTotalModel::Json> GoodsTotalModel::goodsJxcAnalysisSum() {
    co_return co_await goodsTotalSums(QStringLiteral("report/goods_jxc/analysis/sum"), analysisSumQuery());
}
