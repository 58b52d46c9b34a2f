#include "model/report/statement_list_model.h"

#include "model/bill/bill_total_model.h"
#include "model/report/report_figures.h"
#include "model/report/report_model.h"
#include "model/service_call.h"
#include "model/stored_filter_read.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"

#include <QStringList>

namespace {
using StmtJson = nlohmann::ordered_json;

template <class T> StmtJson stmtRecordOrNull(const std::optional<T> &record, std::optional<StmtJson> (*write)(const T &)) {
    if (!record)
        return StmtJson();
    return write(*record).value_or(StmtJson());
}

// A stored day at the given time of day; an empty, missing or unreadable text is none.
std::optional<QDateTime> stmtReadDay(const StmtJson &json, const char *key, QTime at) {
    const std::optional<QDate> day = storedread::day(json, key);
    return day ? std::optional<QDateTime>(QDateTime(*day, at)) : std::nullopt;
}

void stmtPutTime(StmtJson &query, const char *key, const std::optional<QDateTime> &time) {
    if (time && time->isValid())
        query[key] = ReportModel::queryDateTime(*time).toStdString();
}

void stmtPutSort(StmtJson &query, bool asc, const QString &field) { query[asc ? "asc" : "desc"] = field.toStdString(); }

template <class Entity, class Row> QCoro::Task<QList<Row>> stmtRows(QString path, StmtJson query) {
    co_return co_await servicecall::rows<Entity, QList<Row>>(std::move(path), std::move(query));
}

QCoro::Task<StmtJson> stmtSum(QString path, StmtJson query) {
    const std::optional<StmtJson> answer = co_await servicecall::answer(std::move(path), std::move(query));
    co_return answer ? BillTotalModel::sumOf(*answer) : StmtJson::object();
}

StmtJson stmtSortChoice(const char *title, const char *tips, const char *key) {
    return StmtJson{{"title", tt(QString::fromUtf8(title)).toStdString()},
                    {"tips", tt(QString::fromUtf8(tips)).toStdString()},
                    {"key", key}};
}
} // namespace

// ---- the filter ----------------------------------------------------------------------------

TpDrawerData::Json TpDrawerData::toJson() const {
    Json json = Json::object();
    json["min_debt"] = minDebt.toStdString();
    json["max_debt"] = maxDebt.toStdString();
    json["status"] = status;
    Json levels = Json::array();
    for (qint64 id : levelList)
        levels.push_back(id);
    json["level_list"] = levels;
    json["beg_date"] = timeToDate(begDate).toStdString();
    json["end_date"] = timeToDate(endDate).toStdString();
    json["bill_beg_date"] = timeToDate(billBegDate).toStdString();
    json["bill_end_date"] = timeToDate(billEndDate).toStdString();
    json["warehouse"] = stmtRecordOrNull<WhseData>(warehouse, &WhseDataToJson);
    json["shop_data"] = stmtRecordOrNull<ShopListData>(shop, &ShopListDataToJson);
    json["owner"] = stmtRecordOrNull<OwnerData>(owner, &OwnerDataToJson);
    return json;
}

std::optional<TpDrawerData> TpDrawerData::fromJson(const Json &json) {
    if (!json.is_object())
        return std::nullopt;
    TpDrawerData r;
    if (!storedread::text(json, "min_debt", r.minDebt) || !storedread::text(json, "max_debt", r.maxDebt))
        return std::nullopt;
    // Every request needs a state: a missing or null one is all states.
    if (const auto it = json.find("status"); it != json.end() && !it->is_null()) {
        if (!it->is_number_integer())
            return std::nullopt;
        r.status = it->get<int>();
    }
    const auto levels = json.find("level_list");
    if (levels == json.end() || !levels->is_array())
        return std::nullopt;
    for (const Json &id : *levels) {
        if (!id.is_number_integer())
            return std::nullopt;
        r.levelList.append(id.get<qint64>());
    }
    // Only the day is stored: a range covers the whole of both its days.
    r.begDate = stmtReadDay(json, "beg_date", QTime(0, 0));
    r.endDate = stmtReadDay(json, "end_date", QTime(23, 59, 59));
    r.billBegDate = stmtReadDay(json, "bill_beg_date", QTime(0, 0));
    r.billEndDate = stmtReadDay(json, "bill_end_date", QTime(23, 59, 59));
    if (!storedread::record<WhseData>(json, "warehouse", r.warehouse, &WhseDataFromJson) ||
        !storedread::record<ShopListData>(json, "shop_data", r.shop, &ShopListDataFromJson) ||
        !storedread::record<OwnerData>(json, "owner", r.owner, &OwnerDataFromJson))
        return std::nullopt;
    return r;
}

// ---- the list model ------------------------------------------------------------------------

StatementListModel::StatementListModel() {
    sortList = {stmtSortChoice("最近交易", "据最近一次成时间排序, 可发现客户流失趋势", "recent_time"),
                stmtSortChoice("欠款", "根据客户累计欠款多少排序", "debt"),
                stmtSortChoice("销售金额", "根据客户累计消费金额排序", "total"),
                stmtSortChoice("销售笔数", "根据客户累计消费的次数, 或订单数排序", "bill_count"),
                stmtSortChoice("客户", "按客户名称的拼音码排序", "name"),
                stmtSortChoice("创建时间", "按创建客户资料时间排序", "create_time")};
    // A stored choice out of range or a direction that is no boolean reads as the first, descending.
    if (const auto stored = SpUtil::getObject(QString::fromLatin1(kQueryKey)); stored && stored->is_object()) {
        if (const auto it = stored->find("sort_index"); it != stored->end() && it->is_number_integer()) {
            const qint64 index = it->get<qint64>();
            if (index >= 0 && index < kSortCount)
                m_sortIndex = int(index);
        }
        if (const auto it = stored->find("sort_asc"); it != stored->end() && it->is_boolean())
            sortAsc = it->get<bool>();
    }
}

void StatementListModel::setSortTypeIndex(int index) {
    if (index < 0 || index >= kSortCount)
        return;
    sortAsc = index == m_sortIndex ? !sortAsc : false;
    m_sortIndex = index;
    SpUtil::putObject(QString::fromLatin1(kQueryKey), Json{{"sort_index", index}, {"sort_asc", sortAsc}});
}

QString StatementListModel::filterKey(std::optional<int> tpType) {
    QString key = QString::fromLatin1(kFilterKey);
    if (tpType)
        key += QString::number(*tpType);
    return key;
}

void StatementListModel::_buildParams(int tpType, const std::optional<QString> &search) {
    if (search)
        searchText = *search;
    if (!params.is_object())
        params = Json::object();
    params["tp_type"] = tpType;
    if (!searchText.isEmpty())
        params["q"] = searchText.toStdString();
    const TpDrawerData fresh;
    const TpDrawerData &f = filter ? *filter : fresh;
    if (!f.minDebt.isEmpty())
        params["min_debt"] = f.minDebt.toStdString();
    if (!f.maxDebt.isEmpty())
        params["max_debt"] = f.maxDebt.toStdString();
    stmtPutTime(params, "min_date", f.begDate);
    stmtPutTime(params, "max_date", f.endDate);
    if (f.status < TpDrawerData::kAllStates)
        params["status"] = f.status;
    if (!f.levelList.isEmpty()) {
        QStringList ids;
        for (qint64 id : f.levelList)
            ids << QString::number(id);
        params["level_list"] = ids.join(QLatin1Char(',')).toStdString();
    }
    stmtPutTime(params, "bill_start_date", f.billBegDate);
    stmtPutTime(params, "bill_end_date", f.billEndDate);
    if (f.warehouse && f.warehouse->id)
        params["whse_id"] = *f.warehouse->id;
    if (f.owner && f.owner->id)
        params["owner_id"] = *f.owner->id;
    if (f.shop && f.shop->id)
        params["shop_id"] = *f.shop->id;
}

QCoro::Task<QList<StatementListData>> StatementListModel::loadList(int page, int pageSize, int tpType,
                                                                   std::optional<QString> search, GridSort sort) {
    params = Json::object();
    params["page"] = page;
    params["page_size"] = pageSize;
    _buildParams(tpType, search);
    if (sort.field && sort.asc)
        stmtPutSort(params, *sort.asc, *sort.field);
    else
        stmtPutSort(params, sortAsc, QString::fromStdString(currentSort()["key"].get<std::string>()));
    // The request carries the parameters as they are now; the next one rebuilds them.
    const Json query = params;
    co_return co_await stmtRows<StatementListEntity, StatementListData>(QStringLiteral("report/statement/list"), query);
}

QCoro::Task<StatementListModel::Json> StatementListModel::loadListSum(int tpType, std::optional<QString> search) {
    params = Json::object();
    _buildParams(tpType, search);
    const Json query = params;
    co_return co_await stmtSum(QStringLiteral("report/statement/list/sum"), query);
}

QCoro::Task<QList<StatementExpireData>> StatementListModel::loadExpireList(std::optional<qint64> expireDays, int page,
                                                                           int pageSize, QString search, GridSort sort) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    if (expireDays)
        query["expire_days"] = *expireDays;
    if (!search.isEmpty())
        query["q"] = search.toStdString();
    if (sort.field && sort.asc)
        stmtPutSort(query, *sort.asc, *sort.field);
    co_return co_await stmtRows<StatementExpireEntity, StatementExpireData>(QStringLiteral("report/statement/expire_list"),
                                                                            query);
}

QCoro::Task<QList<StatementExpireData>> StatementListModel::loadExpireBill(std::optional<qint64> expireDays, int page,
                                                                           int pageSize, qint64 tpId) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["tp_id"] = tpId;
    if (expireDays)
        query["expire_days"] = *expireDays;
    co_return co_await stmtRows<StatementExpireEntity, StatementExpireData>(QStringLiteral("report/statement/expire_bill"),
                                                                            query);
}

QCoro::Task<StatementListModel::Json> StatementListModel::loadExpireSum(std::optional<qint64> expireDays, QString search) {
    Json query = Json::object();
    if (!search.isEmpty())
        query["q"] = search.toStdString();
    if (expireDays)
        query["expire_days"] = *expireDays;
    co_return co_await stmtSum(QStringLiteral("report/statement/expire_list/sum"), query);
}

Decimal StatementListModel::rowDebt(const StatementListData &row) {
    return Decimal::fromDouble(row.iniDebt) + Decimal::fromDouble(row.billTotal) + Decimal::fromDouble(row.billExpense) -
           Decimal::fromDouble(row.billCash);
}

Decimal StatementListModel::sumDebt(const Json &sums) {
    using ReportFigures::sumValue;
    return sumValue(sums, "ini_debt") + sumValue(sums, "bill_total") + sumValue(sums, "bill_expense") -
           sumValue(sums, "bill_cash");
}

StatementListModel::Json StatementListModel::expireRow(const StatementExpireData &r) {
    const auto opt = [](const auto &v) { return v ? Json(*v) : Json(); };
    const auto text = [](const QString &v) { return Json(v.toStdString()); };
    const auto optText = [](const std::optional<QString> &v) { return v ? Json(v->toStdString()) : Json(); };
    return Json{{"tp_count", r.tpCount},         {"account_time", text(r.accountTime)},
                {"bill_cash", r.billCash},       {"bill_count", r.billCount},
                {"bill_expense", r.billExpense}, {"bill_total", r.billTotal},
                {"comment", text(r.comment)},    {"create_time", text(r.createTime)},
                {"debt", r.debt},                {"discount", opt(r.discount)},
                {"id", opt(r.id)},               {"level_id", opt(r.levelId)},
                {"name", text(r.name)},          {"settle_days", opt(r.settleDays)},
                {"status", opt(r.status)},       {"sys", opt(r.sys)},
                {"tel", text(r.tel)},            {"type", opt(r.type)},
                {"cash_time", text(r.cashTime)}, {"bill_id", opt(r.billId)},
                {"bill_comment", optText(r.billComment)}, {"bill_code", optText(r.billCode)},
                {"bill_type_id", r.billTypeId ? Json(billTypeNumber(*r.billTypeId)) : Json()},      {"date", text(r.date)}};
}

// ---- the overdue term ----------------------------------------------------------------------

namespace expireterm {

QCoro::Task<std::optional<qint64>> choose(bool ticked, std::optional<qint64> current, int maxLength) {
    if (!ticked)
        co_return std::nullopt;
    InputRequest ask;
    ask.title = tt(QStringLiteral("输入超期天数")) + QLatin1Char(' ') + (current ? QString::number(*current) : QString());
    ask.maxLength = maxLength;
    ask.numeric = true;
    const std::optional<QString> answer = co_await DialogHooks::showInput(ask);
    if (!answer || answer->isEmpty())
        co_return std::nullopt;
    co_return strToInt(answer->left(maxLength));
}

QString settleText(std::optional<qint64> chosen, std::optional<qint64> settleDays) {
    if (chosen)
        return QString::number(*chosen) + tt(QStringLiteral("天"));
    if (!settleDays || *settleDays == 0)
        return QString();
    return QString::number(*settleDays) + tt(QStringLiteral("天"));
}

QString footerText(const nlohmann::ordered_json &sums) {
    using ReportFigures::sumValue;
    const auto it = sums.is_object() ? sums.find("tp_count") : sums.end();
    const QString count = sums.is_object() && it != sums.end() && it->is_number() ? toIntStr(it->get<double>()) : QString();
    const Decimal trade = sumValue(sums, "bill_total") + sumValue(sums, "bill_expense");
    return ttArgs(QStringLiteral("共 ┋%s┋ 家客户，合计交易 ┋%s┋ 单 ┋%s┋，收款 ┋%s┋，欠款 ┋%s┋"),
                  {count, toIntStr(sumValue(sums, "bill_count").toDouble()), roundToCurrency(trade.toDouble()),
                   roundToCurrency(sumValue(sums, "bill_cash").toDouble()),
                   roundToCurrency(sumValue(sums, "debt").toDouble())});
}

} // namespace expireterm
