#include "pages/report/finance/finance_cells.h"

#include "model/config/firm.h"
#include "model/report/report_figures.h"
#include "model/config/shop_model.h"
#include "util/firm_format.h"
#include "util/pub_function.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/widget_theme.h"

#include <QLabel>

namespace financecells {

namespace {
BillType financeCellTypeId(const LatticeRow *row, const QString &field) {
    if (!row)
        return BillType::Opening;
    bool ok = false;
    const qint64 id = row->value(field).toLongLong(&ok);
    return ok ? billTypeKept(id) : BillType::Opening;
}
} // namespace

LatticeColumnPtr billTypeColumn(const QString &field, const QString &title, double width) {
    LatticeColumnOptions o{.width = width};
    o.formatter = [](const LatticeCell &cell) -> QVariant {
        bool ok = false;
        const qint64 id = cell.value().toLongLong(&ok);
        return ok ? Firm::billTypeName(id) : QString();
    };
    o.renderer = [field](const LatticeRenderContext &c) -> QWidget * {
        // BillTypeIcon shows nothing for a type the firm does not configure.
        BillTypeIconParams p;
        p.typeId = financeCellTypeId(c.row, field);
        p.showName = true;
        p.iconWidth = 19;
        p.fontSize = 13;
        return new BillTypeIcon(p);
    };
    return LatticeColumn::create(field, title, LatticeColumnType::text(), o);
}

QString ledgerAmountText(double amount) {
    if (amount == 0)
        return QString();
    return ReportFigures::moneyText(amount, {.sign = true});
}

LatticeColumnPtr ledgerAmountColumn(const QString &field, const QString &title, double width) {
    LatticeColumnType::DoubleOptions money;
    money.decimalPoint = firmFormat().decimalTotal.value_or(2);
    money.showSign = true;
    money.negative = true;
    LatticeColumnOptions o{.width = width};
    o.renderer = [field](const LatticeRenderContext &c) -> QWidget * {
        const double v = c.row ? c.row->value(field).toDouble() : 0;
        const QColor colour = v > 0 ? positiveAmount() : v < 0 ? negativeAmount() : QColor();
        auto *label = plainLabel(ledgerAmountText(v), textStyle(13, colour, true));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    return LatticeColumn::create(field, title, LatticeColumnType::doubleType(money), o);
}


QCoro::Task<void> appendShops(ScreenWork &work, QList<std::pair<QString, qint64>> &shops) {
    const ScreenWork::Ticket self = work.alive();
    const std::optional<QList<ShopListData>> list = co_await self(ShopModel::loadList());
    if (!list)
        co_return;
    for (const ShopListData &s : *list)
        shops.append({s.name, s.id.value_or(0)});
}
} // namespace financecells
