#include "model/report/stock_trend_projection.h"

#include "util/time_utils.h"

#include <algorithm>

namespace {
double trendJsonNumber(const TrendProjection::Json &row, const std::string &key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}
} // namespace

QString TrendProjection::dayKey(int i) { return QStringLiteral("date_") + QString::number(i); }

std::optional<int> TrendProjection::dayIndex(const QString &field) {
    if (!field.startsWith(QLatin1String("date_")))
        return std::nullopt;
    bool ok = false;
    const int i = field.mid(field.lastIndexOf(QLatin1Char('_')) + 1).toInt(&ok);
    return ok && i >= 0 ? std::optional<int>(i) : std::nullopt;
}

QString TrendProjection::dayTitle(const QDate &today, int i) {
    return formatDate(QDateTime(today.addDays(i), QTime(0, 0)), TimeUtils::monthDayFormat());
}

QList<Decimal> TrendProjection::project(const StockTrendData &record, int days, const QDate &today) {
    const QString format = TimeUtils::dateFormat();
    const Decimal avg = Decimal::fromDouble(record.avgSale);
    QList<Decimal> out;
    out.reserve(days);
    Decimal value = Decimal::fromDouble(record.stockQty);
    for (int i = 0; i < days; ++i) {
        const QString day = formatDate(QDateTime(today.addDays(i), QTime(0, 0)), format);
        Decimal order;
        for (const StockTrendDataOrderList &o : record.orderList)
            if (o.date == day) {
                order = Decimal::fromDouble(o.qty);
                break;
            }
        value = i == 0 ? value + order : value - avg + order;
        out.append(value);
    }
    return out;
}

TrendProjection::Json TrendProjection::rowData(const StockTrendData &record, int days, const QDate &today) {
    Json row = Json::object();
    row["id"] = record.id.value_or(0);
    row["code"] = record.code.toStdString();
    row["name"] = record.name.toStdString();
    row["unit_name"] = record.unitName.toStdString();
    row["stock_qty"] = record.stockQty;
    row["avg_sale"] = record.avgSale;
    row["upper_limit"] = record.upperLimit;
    row["lower_limit"] = record.lowerLimit;
    const QList<Decimal> values = project(record, days, today);
    for (int i = 0; i < values.size(); ++i)
        row[dayKey(i).toStdString()] = values[i].toDouble();
    return row;
}

std::optional<TrendProjection::OrderRange> TrendProjection::orderRange(const QString &field, const QDate &today) {
    const std::optional<int> i = dayIndex(field);
    if (!i)
        return std::nullopt;
    return OrderRange{QDateTime(today, QTime(0, 0)), QDateTime(today.addDays(*i), QTime(23, 59, 59))};
}

TrendProjection::Chart TrendProjection::chartOf(const Json &row, int days) {
    Chart c;
    c.lowerLimit = trendJsonNumber(row, "lower_limit");
    c.upperLimit = trendJsonNumber(row, "upper_limit");
    for (int i = 0; i < days; ++i) {
        const double y = trendJsonNumber(row, dayKey(i).toStdString());
        c.points.append(QPointF(i, y));
        c.minY = i == 0 ? y : std::min(c.minY, y);
        c.maxY = i == 0 ? y : std::max(c.maxY, y);
    }
    c.minY = std::min(c.minY, c.lowerLimit);
    return c;
}

double TrendProjection::referenceValue(const Chart &chart, int line) {
    return line == 1 ? chart.lowerLimit : line == 2 ? chart.upperLimit : 0.0;
}

QList<QPointF> TrendProjection::withCrossings(const QList<QPointF> &points, double reference) {
    QList<QPointF> out;
    for (qsizetype i = 0; i < points.size(); ++i) {
        if (i > 0) {
            const QPointF a = points[i - 1], b = points[i];
            const double da = a.y() - reference, db = b.y() - reference;
            if ((da < 0 && db > 0) || (da > 0 && db < 0)) {
                const double t = da / (da - db);
                out.append(QPointF(a.x() + t * (b.x() - a.x()), reference));
            }
        }
        out.append(points[i]);
    }
    return out;
}

QList<QPointF> TrendProjection::clampedAbove(const QList<QPointF> &line, double reference) {
    QList<QPointF> out;
    for (const QPointF &p : line)
        out.append(QPointF(p.x(), std::max(p.y(), reference)));
    return out;
}

QList<QPointF> TrendProjection::clampedBelow(const QList<QPointF> &line, double reference) {
    QList<QPointF> out;
    for (const QPointF &p : line)
        out.append(QPointF(p.x(), std::min(p.y(), reference)));
    return out;
}
