#include "model/stock/stock_warn_rules.h"

#include "util/language.h"
#include "util/pub_function.h"

namespace {
Decimal stockWarnFigure(const StockWarnListData &row) {
    return Decimal::fromDouble(row.qty.value_or(0)) + Decimal(row.orderQty.value_or(0));
}
QString stockWarnQtyText(const Decimal &value) { return roundToQty(value.toDouble()); }
} // namespace

QString StockWarnRules::warnTypeOf(const QList<int> &checked) {
    const bool shortage = checked.contains(kShortBox);
    const bool over = checked.contains(kOverBox);
    if (shortage && over)
        return QString();
    if (shortage)
        return QStringLiteral("lower");
    if (over)
        return QStringLiteral("upper");
    return QString::fromLatin1(kNone);
}

StockWarnRules::RowWarning StockWarnRules::rowWarning(const StockWarnListData &row) {
    const Decimal stock = stockWarnFigure(row);
    RowWarning w;
    if (row.upperLimit && stock > Decimal(*row.upperLimit)) {
        w.kind = WarnKind::over;
        w.diff = stock - Decimal(*row.upperLimit);
        w.text = tt(QStringLiteral("积压")) + QStringLiteral("：") + stockWarnQtyText(w.diff) + row.unitName.value_or(QString());
    } else if (row.lowerLimit && stock < Decimal(*row.lowerLimit)) {
        w.kind = WarnKind::shortage;
        w.diff = Decimal(*row.lowerLimit) - stock;
        w.text = tt(QStringLiteral("缺货")) + QStringLiteral("：") + stockWarnQtyText(w.diff) + row.unitName.value_or(QString());
    }
    return w;
}

StockWarnRules::CompactWarning StockWarnRules::compactWarning(const StockWarnListData &row, const QString &warnType) {
    const bool upper = warnType == QLatin1String("upper");
    const std::optional<qint64> limit = upper ? row.upperLimit : row.lowerLimit;
    const QString kind = tt(upper ? QStringLiteral("积压") : QStringLiteral("缺货"));
    CompactWarning w;
    w.limitLine = tt(upper ? QStringLiteral("上限") : QStringLiteral("下限")) + QStringLiteral("：");
    if (!limit) {
        // The line needs the limit: without it there is no figure to show.
        w.limitLine += tt(QStringLiteral("无"));
        w.figureLine = kind;
        return w;
    }
    w.limitLine += QString::number(*limit);
    Decimal figure = stockWarnFigure(row) - Decimal(*limit);
    if (figure < Decimal())
        figure = -figure;
    w.figure = figure;
    w.figureLine = kind + QStringLiteral("：‡") + stockWarnQtyText(figure) + QStringLiteral("‡");
    return w;
}

QString StockWarnRules::compactQtyText(const std::optional<double> &qty) {
    return NumValue(qty.value_or(0)).textForm();
}
