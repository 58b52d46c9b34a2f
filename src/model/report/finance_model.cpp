#include "model/report/finance_model.h"

#include "model/bill/bill_total_model.h"
#include "model/report/report_model.h"
#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/time_utils.h"

#include <QPointer>
#include <QSet>

namespace {
using FinanceJson = nlohmann::ordered_json;

// A server that ignores paging must not keep the statement loading for ever.
constexpr int kFinanceTotalMaxPages = 500;

FinanceJson financeTimeOrNull(const std::optional<QDateTime> &t) {
    return t && t->isValid() ? FinanceJson(ReportModel::queryDateTime(*t).toStdString()) : FinanceJson(nullptr);
}
void putFinanceTime(FinanceJson &query, const char *key, const std::optional<QDateTime> &t) {
    if (t && t->isValid())
        query[key] = ReportModel::queryDateTime(*t).toStdString();
}
void putFinanceDayStart(FinanceJson &query, const std::optional<QDateTime> &t) {
    if (t && t->isValid())
        query["start_time"] = ReportModel::queryDateTime(TimeUtils::dayStart(*t)).toStdString();
}
void putFinanceDayEnd(FinanceJson &query, const std::optional<QDateTime> &t) {
    if (t && t->isValid())
        query["end_time"] = ReportModel::queryDateTime(TimeUtils::dayEnd(*t)).toStdString();
}
void putFinanceSort(FinanceJson &query, const FinanceModel::Sort &sort) {
    if (!sort.field.isEmpty() && sort.asc)
        query[*sort.asc ? "asc" : "desc"] = sort.field.toStdString();
}

template <class Entity, class Row>
QCoro::Task<QList<Row>> financeRows(QString path, FinanceJson query) {
    co_return co_await servicecall::rows<Entity, QList<Row>>(std::move(path), std::move(query));
}

QCoro::Task<FinanceJson> financeSum(QString path, FinanceJson query) {
    const std::optional<FinanceJson> answer = co_await servicecall::answer(std::move(path), std::move(query));
    co_return answer ? BillTotalModel::sumOf(*answer) : FinanceJson::object();
}
} // namespace

FinanceModel::FinanceModel(QObject *parent) : QObject(parent) {}

FinanceModel::Json FinanceModel::financeTotalQuery(bool allTime, int page) const {
    Json query = Json::object();
    query["type"] = type.toStdString();
    query["page"] = page;
    query["page_size"] = kTotalPageSize;
    if (shopId != 0)
        query["shop_id"] = shopId;
    if (!allTime) {
        putFinanceTime(query, "start_time", startTime);
        putFinanceTime(query, "end_time", endTime);
    }
    return query;
}

QCoro::Task<FinanceModel::TotalOutcome> FinanceModel::getFinanceTotal(bool allTime, Time start, Time end,
                                                                      std::optional<qint64> shop) {
    if (shop)
        shopId = *shop;
    if (start)
        startTime = start;
    if (end)
        endTime = end;
    // The screen (and this model) may close, or a newer period start, while a page is on its way.
    const ScreenWork::Ticket self = m_work.latest(slot::total);
    QList<FinanceTotalData> rows;
    QSet<QString> taken;
    for (int page = 1; page <= kFinanceTotalMaxPages; ++page) {
        bool answered = false;
        QList<FinanceTotalData> pageRows;
        SuccessCallback<FinanceTotalEntity> onSuccess = [&](const FinanceTotalEntity &e, std::optional<qint64>) {
            answered = true;
            pageRows = e.data.value_or(QList<FinanceTotalData>());
        };
        if (!co_await self(DioUtils::requestNetwork<FinanceTotalEntity>(Method::GET, QStringLiteral("report/finance/total"),
                                                                          financeTotalQuery(allTime, page), std::nullopt,
                                                                          onSuccess)))
            co_return TotalOutcome::Superseded;
        if (!answered)
            co_return TotalOutcome::Failed;
        // A service that repeats a page (or ignores "page") must not multiply the figures: a
        // row already taken counts once, and a page of nothing new ends the paging.
        bool brought = false;
        for (const FinanceTotalData &row : std::as_const(pageRows)) {
            const QString key = QString::number(row.shopId.value_or(0)) + QLatin1Char('/') + row.subjectCode.value_or(QString());
            if (taken.contains(key))
                continue;
            taken.insert(key);
            rows.append(row);
            brought = true;
        }
        if (!brought || pageRows.size() < kTotalPageSize)
            break;
    }
    applyFinanceTotal(rows);
    co_return TotalOutcome::Applied;
}

void FinanceModel::applyFinanceTotal(const QList<FinanceTotalData> &rows) {
    incomeList.clear();
    expenseList.clear();
    assetList.clear();
    liabilityList.clear();
    Decimal income, expense, asset, liability;
    for (FinanceTotalData row : rows) {
        if (!row.subjectCode)
            continue;
        const QString &code = *row.subjectCode;
        QList<FinanceTotalData> *list = nullptr;
        Decimal *sum = nullptr;
        if (code.startsWith(QLatin1String("60"))) {
            list = &incomeList;
            sum = &income;
        } else if (code.startsWith(QLatin1String("64"))) {
            list = &expenseList;
            sum = &expense;
        } else if (code.startsWith(QLatin1Char('1'))) {
            list = &assetList;
            sum = &asset;
        } else if (code.startsWith(QLatin1Char('2'))) {
            list = &liabilityList;
            sum = &liability;
        } else {
            continue;
        }
        if (!row.total)
            row.total = 0.0;
        *sum += Decimal::fromDouble(*row.total);
        list->append(row);
    }
    const std::optional<int> places = firmFormat().decimalTotal;
    auto shown = [&places](const Decimal &v) { return (places ? v.rounded(*places) : v).toDouble(); };
    incomeTotal = shown(income);
    expenseTotal = shown(expense);
    assetTotal = shown(asset);
    liabilityTotal = shown(liability);
    profit = (income - expense).toDouble();
    equity = (asset - liability).toDouble();
    Q_EMIT changed();
}

FinanceModel::Json FinanceModel::financeBalanceQuery(const Time &start, const Time &end, std::optional<qint64> shop,
                                                     const Sort &sort) {
    Json query = Json::object();
    putFinanceDayStart(query, start);
    putFinanceDayEnd(query, end);
    if (shop)
        query["shop_id"] = *shop;
    putFinanceSort(query, sort);
    return query;
}

QCoro::Task<QList<FinanceBalanceData>> FinanceModel::getFinanceBalance(Time start, Time end,
                                                                       std::optional<qint64> shop, Sort sort) {
    co_return co_await servicecall::data<FinanceBalanceEntity>(QStringLiteral("report/finance/account"),
                                                               financeBalanceQuery(start, end, shop, sort));
}

FinanceModel::Json FinanceModel::financeDetailQuery(int page, int pageSize, const QString &subjectCode,
                                                    const Time &start, const Time &end, std::optional<qint64> shop) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["subject_code"] = subjectCode.toStdString();
    putFinanceTime(query, "start_time", start);
    putFinanceTime(query, "end_time", end);
    if (shop)
        query["shop_id"] = *shop;
    return query;
}

QCoro::Task<QList<FinanceDetailData>> FinanceModel::getFinanceDetail(int page, int pageSize, QString subjectCode,
                                                                     Time start, Time end, std::optional<qint64> shop) {
    co_return co_await financeRows<FinanceDetailEntity, FinanceDetailData>(
        QStringLiteral("report/finance/detail"), financeDetailQuery(page, pageSize, subjectCode, start, end, shop));
}

FinanceModel::Json FinanceModel::cashListQuery(int page, int pageSize, const Time &start, const Time &end,
                                               const CashGroups &groups, std::optional<qint64> shop, const Sort &sort,
                                               const std::optional<QString> &subjectCode) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    putFinanceDayStart(query, start);
    putFinanceDayEnd(query, end);
    if (groups.shop)
        query["grp_shop"] = true;
    if (groups.subject)
        query["grp_sub"] = true;
    if (groups.date)
        query["grp_date"] = true;
    if (groups.detail)
        query["grp_detail"] = true;
    if (shop)
        query["shop_id"] = *shop;
    putFinanceSort(query, sort);
    if (subjectCode)
        query["subject_code"] = subjectCode->toStdString();
    return query;
}

QCoro::Task<QList<CashListData>> FinanceModel::getCashList(int page, int pageSize, Time start, Time end,
                                                           CashGroups groups, std::optional<qint64> shop,
                                                           const Sort &sort,
                                                           const std::optional<QString> &subjectCode) {
    Json query = cashListQuery(page, pageSize, start, end, groups, shop, sort, subjectCode);
    co_return co_await financeRows<CashListEntity, CashListData>(QStringLiteral("report/cash/list"), std::move(query));
}

FinanceModel::Json FinanceModel::cashListSumQuery(const Time &start, const Time &end, std::optional<qint64> shop,
                                                  const std::optional<QString> &subjectCode) {
    Json query = Json::object();
    putFinanceDayStart(query, start);
    putFinanceDayEnd(query, end);
    if (shop)
        query["shop_id"] = *shop;
    if (subjectCode)
        query["subject_code"] = subjectCode->toStdString();
    return query;
}

QCoro::Task<FinanceModel::Json> FinanceModel::getCashListSum(Time start, Time end, std::optional<qint64> shop,
                                                             const std::optional<QString> &subjectCode) {
    Json query = cashListSumQuery(start, end, shop, subjectCode);
    co_return co_await financeSum(QStringLiteral("report/cash/list/sum"), std::move(query));
}

FinanceModel::Json FinanceModel::cashAccountQuery(const Time &start, const Time &end, std::optional<qint64> shop) {
    Json query = Json::object();
    putFinanceDayStart(query, start);
    putFinanceDayEnd(query, end);
    if (!shop)
        query["shop_id"] = nullptr;
    else if (*shop != 0)
        query["shop_id"] = *shop;
    return query;
}

QCoro::Task<QList<CashAccountData>> FinanceModel::getCashAccount(Time start, Time end, std::optional<qint64> shop) {
    co_return co_await financeRows<CashAccountEntity, CashAccountData>(QStringLiteral("report/cash/account"),
                                                                       cashAccountQuery(start, end, shop));
}

FinanceModel::Json FinanceModel::cashTotalQuery(const Time &start, const Time &end, std::optional<qint64> shop) {
    Json query = Json::object();
    putFinanceDayStart(query, start);
    putFinanceDayEnd(query, end);
    if (shop)
        query["shop_id"] = *shop;
    return query;
}

QCoro::Task<std::optional<CashTotalData>> FinanceModel::getCashTotal(Time start, Time end,
                                                                     std::optional<qint64> shopId) {
    co_return co_await servicecall::data<CashTotalEntity>(QStringLiteral("report/cash/total"),
                                                          cashTotalQuery(start, end, shopId));
}

FinanceModel::Json FinanceModel::saleTrendQuery(const QString &dateType, int page, int pageSize, const Time &start,
                                                const Time &end) {
    Json query = Json::object();
    query["date_type"] = dateType.toStdString();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["begin_date"] = financeTimeOrNull(start);
    query["end_date"] = financeTimeOrNull(end);
    return query;
}

QCoro::Task<QList<SaleTrendData>> FinanceModel::getSaleTrend(QString dateType, int page, int pageSize, Time start,
                                                             Time end) {
    co_return co_await financeRows<SaleTrendEntity, SaleTrendData>(
        QStringLiteral("home/block/sale_trend"), saleTrendQuery(dateType, page, pageSize, start, end));
}

FinanceModel::Json FinanceModel::saleTrendSumQuery(const Time &start, const Time &end) {
    Json query = Json::object();
    query["begin_date"] = financeTimeOrNull(start);
    query["end_date"] = financeTimeOrNull(end);
    return query;
}

QCoro::Task<FinanceModel::Json> FinanceModel::getSaleTrendSum(Time start, Time end) {
    co_return co_await financeSum(QStringLiteral("home/block/sale_trend/sum"), saleTrendSumQuery(start, end));
}

FinanceModel::Json FinanceModel::saleTrendDetailQuery(int page, int pageSize, const QDateTime &start,
                                                      const QDateTime &end, const QString &kind) {
    Json query = Json::object();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["start_time"] = financeTimeOrNull(start);
    query["end_time"] = financeTimeOrNull(end);
    query["type"] = kind.toStdString();
    return query;
}

QCoro::Task<QList<SaleTrendDetailData>> FinanceModel::getSaleTrendDetail(int page, int pageSize, QDateTime start,
                                                                         QDateTime end, QString kind) {
    co_return co_await financeRows<SaleTrendDetailEntity, SaleTrendDetailData>(
        QStringLiteral("report/sale_trend/detail"), saleTrendDetailQuery(page, pageSize, start, end, kind));
}

#include "moc_finance_model.cpp"
