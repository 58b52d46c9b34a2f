#include "model/report/report_figures.h"

#include "model/config/firm.h"
#include "util/firm_format.h"

#include <cmath>
#include <limits>

namespace ReportFigures {

bool canViewCost() { return Firm::data.viewCostPrice.value_or(false); }

QString costText(const QString &shown) { return canViewCost() ? shown : QString::fromLatin1(kHiddenCost); }

QString percentText(const Decimal &part, const Decimal &whole) {
    if (!part.isValid() || !whole.isValid() || whole.isZero())
        return QString();
    const Decimal percent = (part * Decimal(100)).divided(whole, 0);
    return percent.toString() + QLatin1Char('%');
}

Decimal sumValue(const Json &sums, const char *key) {
    if (!sums.is_object())
        return Decimal();
    const auto it = sums.find(key);
    if (it == sums.end())
        return Decimal();
    Decimal value;
    if (it->is_number_integer())
        value = it->is_number_unsigned() ? Decimal::parse(QString::number(it->get<quint64>()))
                                         : Decimal(it->get<qint64>());
    else if (it->is_number_float())
        value = Decimal::fromDouble(it->get<double>());
    return value.isValid() ? value : Decimal();
}

Decimal footerSum(const QList<Json> &rows, const char *key) {
    Decimal total;
    for (const Json &row : rows)
        total += sumValue(row, key);
    return total;
}

Decimal money(const Decimal &value, int decimals) { return value.rounded(decimals); }

namespace {
// The value cut to the firm's amount decimals; an invalid value passes as NaN, which the
// writers show as their default text.
double figuresCutMoney(const Decimal &value) {
    if (!value.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    const std::optional<int> places = firmFormat().decimalTotal;
    return (places && *places >= 0 && *places <= 15 ? money(value, *places) : value).toDouble();
}
} // namespace

QString moneyText(const Decimal &value, const NumToStrOptions &options) { return roundToTotal(figuresCutMoney(value), options); }

QString moneyText(double value, const NumToStrOptions &options) {
    return std::isfinite(value) ? moneyText(Decimal::fromDouble(value), options) : roundToTotal(value, options);
}

QString currencyText(const Decimal &value, const NumToStrOptions &options) {
    return roundToCurrency(figuresCutMoney(value), options);
}

QString currencyText(double value, const NumToStrOptions &options) {
    return std::isfinite(value) ? currencyText(Decimal::fromDouble(value), options) : roundToCurrency(value, options);
}

} // namespace ReportFigures
