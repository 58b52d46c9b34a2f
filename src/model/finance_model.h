#pragma once
// The finance reports' service: today's receipts and payments and the sales-and-receipts
// trend. Static calls that never throw; a failed call gives its empty value after the
// client's toast.
#include "entity/home/sale_trend_entity.h"
#include "entity/report/cash_total_entity.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class FinanceModel {
public:
    // GET "report/cash/total": "start_time" = day start, "end_time" = day end, each when
    // given; "shop_id" when given. None on failure or without data.
    static QCoro::Task<std::optional<CashTotalData>> getCashTotal(std::optional<QDateTime> start = std::nullopt,
                                                                  std::optional<QDateTime> end = std::nullopt,
                                                                  std::optional<qint64> shopId = std::nullopt);
    // GET "home/block/sale_trend"; "begin_date" and "end_date" are always sent, empty when not
    // given. Empty on failure.
    static QCoro::Task<QList<SaleTrendData>> getSaleTrend(QString dateType, int page, int pageSize,
                                                          std::optional<QDateTime> start = std::nullopt,
                                                          std::optional<QDateTime> end = std::nullopt);
};
