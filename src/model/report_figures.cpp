#include "model/report_figures.h"

#include "model/firm.h"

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

} // namespace ReportFigures
