#pragma once

// The sale summary of one customer or one goods: both answers carry the same sale and
// return fields, so their header figures and their summary sums are read one way.

#include "util/decimal.h"
#include "util/language.h"
#include "util/pub_function.h"

#include <QList>
#include <QString>

namespace saleinfo {

// The sale less the returns for "qty", "dual_qty" and "total", the profit for "profit";
// zero for any other key.
template <class Info> Decimal netSum(const Info &info, const QString &key) {
    const auto dec = [](double v) { return Decimal::fromDouble(v); };
    if (key == QLatin1String("qty"))
        return dec(info.saleQty) - dec(info.backQty);
    if (key == QLatin1String("dual_qty"))
        return dec(info.saleDualQty) - dec(info.backDualQty);
    if (key == QLatin1String("total"))
        return dec(info.saleTotal) - dec(info.backTotal);
    if (key == QLatin1String("profit"))
        return dec(info.profit);
    return Decimal();
}

// The figure blocks in order; the profit shows "***" without the right to see costs.
template <class Figure, class Info> QList<Figure> headerFigures(const Info &d, bool dualUnit, bool canViewCost) {
    QList<Figure> out;
    out.append({tt(QStringLiteral("销售数量")), roundToQty(d.saleQty)});
    if (dualUnit)
        out.append({tt(QStringLiteral("副单位数")), roundToQty(d.saleDualQty)});
    out.append({tt(QStringLiteral("销售均价")), roundToPrice(d.price)});
    out.append({tt(QStringLiteral("销售总额")), roundToTotal(d.saleTotal)});
    out.append({tt(QStringLiteral("退货数量")), roundToQty(d.backQty)});
    out.append({tt(QStringLiteral("退货金额")), roundToTotal(d.backTotal)});
    out.append({tt(QStringLiteral("销售利润")), canViewCost ? roundToTotal(d.profit) : QStringLiteral("***")});
    return out;
}

} // namespace saleinfo
