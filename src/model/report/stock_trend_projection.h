#pragma once
// The projection of the stock trend form and the model of its chart. Day i is today plus i
// calendar days written in the firm's date format; its order quantity is that of the first
// "order_list" entry with that date; day 0 = stock + order 0, day i = day i−1 − average +
// order i, in exact decimals (only the display rounds).
#include "entity/report/stock_trend_entity.h"
#include "util/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace TrendProjection {
using Json = nlohmann::ordered_json;

inline constexpr int kMinDays = 10;
inline constexpr int kMaxDays = 40;
inline constexpr int kDefaultDays = 20;

// "date_" + i.
QString dayKey(int i);
// The number after the last "_" of a day key; none for a field that is no day key.
std::optional<int> dayIndex(const QString &field);
// Today + i days in the firm's date format without its year ("MM-dd").
QString dayTitle(const QDate &today, int i);

QList<Decimal> project(const StockTrendData &record, int days, const QDate &today);
// The grid row of a record: its own keys, then the day keys 0 … days−1.
Json rowData(const StockTrendData &record, int days, const QDate &today);

// The orders of a goods from today up to the day of a day column.
struct OrderRange {
    QDateTime begin; // today 00:00:00
    QDateTime end;   // today + i 23:59:59
};
std::optional<OrderRange> orderRange(const QString &field, const QDate &today);

// What the chart draws for one grid row.
struct Chart {
    QList<QPointF> points; // (i, day value i)
    double minY = 0;       // the smallest value, lowered to the lower limit
    double maxY = 0;       // the largest value
    double lowerLimit = 0;
    double upperLimit = 0;
};
Chart chartOf(const Json &row, int days);
// 0 zero stock, 1 the lower limit, 2 the upper limit.
double referenceValue(const Chart &chart, int line);
// The line with a point added wherever it crosses the reference value, so that the fill
// above and the fill below meet there.
QList<QPointF> withCrossings(const QList<QPointF> &points, double reference);
// The edge of the fill above the reference (max of line and reference) and below it (min).
QList<QPointF> clampedAbove(const QList<QPointF> &line, double reference);
QList<QPointF> clampedBelow(const QList<QPointF> &line, double reference);
} // namespace TrendProjection
