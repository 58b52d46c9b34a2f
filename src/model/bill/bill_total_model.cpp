#include "model/bill/bill_total_model.h"

#include "model/config/firm.h"
#include "model/service_call.h"
#include "network/dio_utils.h"

#include <QStringList>

namespace {
using Json = ReportModel::Json;

QCoro::Task<Json> requestSum(QString path, Json query) {
    const std::optional<Json> answer = co_await servicecall::answer(std::move(path), std::move(query));
    co_return answer ? BillTotalModel::sumOf(*answer) : Json::object();
}

template <class Entity, class Row> QCoro::Task<QList<Row>> requestRows(QString path, Json query) {
    if constexpr (requires(const Entity &e) { e.data.value_or(QList<Row>()); })
        co_return co_await servicecall::rows<Entity, QList<Row>>(std::move(path), std::move(query));
    else
        co_return co_await servicecall::data<Entity>(std::move(path), std::move(query));
}

void pageKeys(Json &query, int page, int pageSize) {
    query["page"] = page;
    query["page_size"] = pageSize;
}

void flag(Json &query, const char *key, bool on) {
    if (on)
        query[key] = true;
}

void text(Json &query, const char *key, const QString &value) {
    if (!value.isEmpty())
        query[key] = value.toStdString();
}

void targetKeys(Json &query, const BillTotalModel::OverallTargets &t) {
    flag(query, "show_adjust", t.adjust);
    flag(query, "show_cash", t.cash);
    flag(query, "show_package", t.package);
    flag(query, "show_pur", t.pur);
    flag(query, "show_sale", t.sale);
    flag(query, "show_trans", t.trans);
}
} // namespace

void BillTotalModel::addSort(Json &query, const Sort &sort) {
    if (!sort.asc || sort.field.isEmpty())
        return;
    query[*sort.asc ? "asc" : "desc"] = sort.field.toStdString();
}

Json BillTotalModel::sumOf(const Json &answer) {
    if (!answer.is_object())
        return Json::object();
    const auto it = answer.find("data");
    return it != answer.end() && it->is_object() ? *it : Json::object();
}

QList<Json> BillTotalModel::rowsOf(const Json &answer) {
    QList<Json> rows;
    if (!answer.is_object())
        return rows;
    const auto it = answer.find("data");
    if (it == answer.end() || !it->is_array())
        return rows;
    for (const Json &row : *it)
        if (row.is_object())
            rows.append(row);
    return rows;
}

Json BillTotalModel::billTotalQuery(const Sort &sort, const QList<int> &groups, int page, int pageSize,
                                    BillType typeId) const {
    Json query = Json::object();
    pageKeys(query, page, pageSize);
    query["type_id"] = billTypeNumber(typeId);
    static const char *const keys[] = {"grp_date", "grp_shop",  "grp_whse",  "grp_tp",  "grp_owner",
                                       "grp_goods", "grp_spec", "grp_class", "grp_bill"};
    for (int i = 0; i < 9; ++i)
        flag(query, keys[i], groups.contains(i));
    // Attribute types go in the firm's order, whatever order they were chosen in.
    QStringList attrIds;
    for (qsizetype i = 0; i < Firm::attrTypeList.size(); ++i)
        if (groups.contains(int(9 + i)) && Firm::attrTypeList[i].id)
            attrIds << QString::number(*Firm::attrTypeList[i].id);
    if (!attrIds.isEmpty())
        query["grp_attr_types"] = attrIds.join(QLatin1Char(',')).toStdString();
    addSort(query, sort);
    return buildCommonParams(query);
}

Json BillTotalModel::billTotalSumQuery(BillType typeId) const {
    Json query = Json::object();
    query["type_id"] = billTypeNumber(typeId);
    return buildCommonParams(query);
}

Json BillTotalModel::orderTotalQuery(const Sort &sort, const OrderGroups &g, int page, int pageSize,
                                     BillType typeId) const {
    Json query = Json::object();
    pageKeys(query, page, pageSize);
    query["type_id"] = billTypeNumber(typeId);
    flag(query, "grp_shop", g.shop);
    flag(query, "grp_date", g.date);
    flag(query, "grp_tp", g.tp);
    flag(query, "grp_whse", g.whse);
    flag(query, "grp_goods", g.goods);
    flag(query, "grp_owner", g.owner);
    flag(query, "grp_class", g.goodsClass);
    flag(query, "grp_bill", g.bill);
    flag(query, "grp_sku", g.sku);
    addSort(query, sort);
    return buildCommonParams(query);
}

Json BillTotalModel::jxcDetailQuery(const DetailSearch &s, const Sort *sort, int page, int pageSize) const {
    Json query = Json::object();
    if (sort)
        pageKeys(query, page, pageSize);
    buildCommonParams(query, s.goods);
    if (sort)
        addSort(query, *sort);
    if (s.cartState)
        query["cart_state"] = *s.cartState;
    if (s.goodsType)
        query["goods_type"] = *s.goodsType;
    text(query, "search_bill", s.bill);
    text(query, "search_sku", s.sku);
    text(query, "batch_code", s.batch);
    text(query, "sn_code", s.sn);
    return query;
}

Json BillTotalModel::accountDetailQuery(const Sort *sort, int page, int pageSize, const QString &billSearch,
                                        const QString &subjectSearch) const {
    Json query = Json::object();
    if (sort)
        pageKeys(query, page, pageSize);
    buildCommonParams(query, subjectSearch);
    if (sort)
        addSort(query, *sort);
    text(query, "search_bill", billSearch);
    text(query, "search_code", subjectSearch);
    return query;
}

Json BillTotalModel::overallQuery(const Sort *sort, std::optional<qint64> attrTypeId, const OverallGroups *g, int page,
                                  int pageSize, const OverallTargets &targets) const {
    Json query = Json::object();
    if (sort)
        pageKeys(query, page, pageSize);
    if (g) {
        flag(query, "grp_shop", g->shop);
        flag(query, "grp_date", g->date);
        flag(query, "grp_tp", g->tp);
        flag(query, "grp_whse", g->whse);
        flag(query, "grp_goods", g->goods);
        flag(query, "grp_owner", g->owner);
        flag(query, "grp_class", g->goodsClass);
    }
    if (attrTypeId)
        query["grp_attr_type_id"] = *attrTypeId;
    targetKeys(query, targets);
    buildCommonParams(query);
    if (sort)
        addSort(query, *sort);
    return query;
}

QCoro::Task<QList<Json>> BillTotalModel::billTotal(Sort sort, QList<int> groups, int page, int pageSize, BillType typeId) {
    QList<Json> result;
    SuccessCallback<Json> onSuccess = [&result](const Json &answer, std::optional<qint64>) { result = rowsOf(answer); };
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("report/center/bill"),
                                            billTotalQuery(sort, groups, page, pageSize, typeId), std::nullopt,
                                            onSuccess);
    co_return result;
}

QCoro::Task<Json> BillTotalModel::billTotalSum(BillType typeId) {
    co_return co_await requestSum(QStringLiteral("report/center/bill/sum"), billTotalSumQuery(typeId));
}

QCoro::Task<QList<OrderTotalData>> BillTotalModel::orderTotal(Sort sort, OrderGroups groups, int page, int pageSize,
                                                              BillType typeId) {
    co_return co_await requestRows<OrderTotalEntity, OrderTotalData>(
        QStringLiteral("report/order/total"), orderTotalQuery(sort, groups, page, pageSize, typeId));
}

QCoro::Task<Json> BillTotalModel::orderTotalSum(BillType typeId) {
    co_return co_await requestSum(QStringLiteral("report/order/total/sum"), billTotalSumQuery(typeId));
}

QCoro::Task<QList<BillDetailTotalData>> BillTotalModel::jxcDetailTotal(DetailSearch search, Sort sort, int page,
                                                                       int pageSize) {
    co_return co_await requestRows<BillDetailTotalEntity, BillDetailTotalData>(
        QStringLiteral("report/center/detail"), jxcDetailQuery(search, &sort, page, pageSize));
}

QCoro::Task<Json> BillTotalModel::jxcDetailTotalSum(DetailSearch search) {
    co_return co_await requestSum(QStringLiteral("report/center/detail/sum"), jxcDetailQuery(search, nullptr, 0, 0));
}

QCoro::Task<QList<AccountDetailTotalData>> BillTotalModel::accountDetailTotal(Sort sort, int page, int pageSize,
                                                                              QString billSearch, QString subjectSearch) {
    co_return co_await requestRows<AccountDetailTotalEntity, AccountDetailTotalData>(
        QStringLiteral("report/center/account"), accountDetailQuery(&sort, page, pageSize, billSearch, subjectSearch));
}

QCoro::Task<Json> BillTotalModel::accountDetailTotalSum(QString billSearch, QString subjectSearch) {
    co_return co_await requestSum(QStringLiteral("report/center/account/sum"),
                                  accountDetailQuery(nullptr, 0, 0, billSearch, subjectSearch));
}

QCoro::Task<QList<ReportOverallTotalData>> BillTotalModel::overallTotal(Sort sort, std::optional<qint64> attrTypeId,
                                                                        OverallGroups groups, int page, int pageSize,
                                                                        OverallTargets targets) {
    co_return co_await requestRows<ReportOverallTotalEntity, ReportOverallTotalData>(
        QStringLiteral("report/center/overall"), overallQuery(&sort, attrTypeId, &groups, page, pageSize, targets));
}

QCoro::Task<Json> BillTotalModel::overallTotalSum(std::optional<qint64> attrTypeId, OverallTargets targets) {
    co_return co_await requestSum(QStringLiteral("report/center/overall/sum"),
                                  overallQuery(nullptr, attrTypeId, nullptr, 0, 0, targets));
}
