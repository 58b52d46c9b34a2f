#include "model/finance_model.h"

#include "model/report_model.h"
#include "network/dio_utils.h"
#include "util/time_utils.h"

using Json = nlohmann::ordered_json;

namespace {
Json timeOrNull(const std::optional<QDateTime> &t) {
    return t && t->isValid() ? Json(ReportModel::queryDateTime(*t).toStdString()) : Json(nullptr);
}
} // namespace

QCoro::Task<std::optional<CashTotalData>> FinanceModel::getCashTotal(std::optional<QDateTime> start,
                                                                     std::optional<QDateTime> end,
                                                                     std::optional<qint64> shopId) {
    Json query = Json::object();
    if (start && start->isValid())
        query["start_time"] = ReportModel::queryDateTime(TimeUtils::dayStart(*start)).toStdString();
    if (end && end->isValid())
        query["end_time"] = ReportModel::queryDateTime(TimeUtils::dayEnd(*end)).toStdString();
    if (shopId)
        query["shop_id"] = *shopId;
    std::optional<CashTotalData> result;
    SuccessCallback<CashTotalEntity> onSuccess = [&result](const CashTotalEntity &e, std::optional<qint64>) {
        result = e.data;
    };
    co_await DioUtils::requestNetwork<CashTotalEntity>(Method::GET, QStringLiteral("report/cash/total"), query,
                                                       std::nullopt, onSuccess);
    co_return result;
}

QCoro::Task<QList<SaleTrendData>> FinanceModel::getSaleTrend(QString dateType, int page, int pageSize,
                                                             std::optional<QDateTime> start,
                                                             std::optional<QDateTime> end) {
    Json query = Json::object();
    query["date_type"] = dateType.toStdString();
    query["page"] = page;
    query["page_size"] = pageSize;
    query["begin_date"] = timeOrNull(start);
    query["end_date"] = timeOrNull(end);
    QList<SaleTrendData> result;
    SuccessCallback<SaleTrendEntity> onSuccess = [&result](const SaleTrendEntity &e, std::optional<qint64>) {
        result = e.data.value_or(QList<SaleTrendData>());
    };
    co_await DioUtils::requestNetwork<SaleTrendEntity>(Method::GET, QStringLiteral("home/block/sale_trend"), query,
                                                       std::nullopt, onSuccess);
    co_return result;
}
