#include "forms/base/goods/goods_list_grid_columns.h"

#include "util/time_utils.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/widget_theme.h"

#include <QLabel>

namespace goodslistui {

namespace {
using goodslistcols::Display;
using goodslistcols::Kind;

QVariant glgTruthText(const LatticeCell &cell) {
    const QVariant v = cell.value();
    const bool on = v.typeId() == QMetaType::Bool ? v.toBool() : v.toDouble() != 0;
    return QVariant(on ? QStringLiteral("√") : QString());
}
} // namespace

LatticeColumnPtr gridColumn(const goodslistcols::ColumnSpec &spec) {
    LatticeColumnTypePtr type;
    switch (spec.maskCells ? Kind::text : spec.kind) {
    case Kind::image: type = LatticeColumnType::image(); break;
    case Kind::number: {
        LatticeColumnType::DoubleOptions o;
        o.decimalPoint = spec.decimals;
        o.emptyZero = false;
        o.negative = true;
        type = LatticeColumnType::doubleType(o);
        break;
    }
    case Kind::text:
    case Kind::dateTime: type = LatticeColumnType::text(); break;
    }
    LatticeColumnOptions o;
    o.width = spec.width;
    o.readOnly = true;
    o.hide = spec.hidden;
    o.print = spec.print;
    o.enableSorting = spec.sortable;
    o.trueSort = spec.trueSort;
    o.hideCost = spec.hideCost;
    o.skipCalc = spec.skipSum;
    if (spec.kind == Kind::image) {
        o.cellPadding = QMarginsF();
        o.enableDropToResize = false;
    }
    if (spec.kind == Kind::number && !spec.maskCells)
        o.textAlign = LatticeColumnTextAlign::end;
    if (spec.maskCells) {
        o.formatter = [](const LatticeCell &) { return QVariant(QString()); };
    } else if (spec.kind == Kind::dateTime) {
        o.formatter = [](const LatticeCell &c) { return QVariant(timeStrToDateTime(c.value().toString())); };
    } else if (spec.display == Display::shelves || spec.display == Display::stockWarn) {
        // Exported and sorted as a check; drawn as its words.
        o.formatter = glgTruthText;
        o.renderer = [spec](const LatticeRenderContext &ctx) -> QWidget * {
            if (!ctx.row)
                return nullptr;
            const QString text = goodslistcols::displayText(spec, gridRowMap(*ctx.row));
            const bool on = glgTruthText(*ctx.cell).toString() == QStringLiteral("√");
            QColor colour;
            if (spec.display == Display::shelves)
                colour = on ? WidgetTheme::deepPrimary() : WidgetTheme::grey();
            return plainLabel(text, textStyle(13, colour));
        };
    } else if (spec.display != Display::plain) {
        o.formatter = [spec](const LatticeCell &c) {
            return QVariant(goodslistcols::displayText(spec, goodslistcols::Json{{spec.field.toStdString(),
                                                                                 c.value().isNull() ? goodslistcols::Json()
                                                                                 : c.value().typeId() == QMetaType::Bool
                                                                                     ? goodslistcols::Json(c.value().toBool())
                                                                                     : goodslistcols::Json(c.value().toDouble())}}));
        };
    }
    return LatticeColumn::create(spec.field, spec.title, std::move(type), std::move(o));
}

std::vector<LatticeColumnPtr> gridColumns(const QList<goodslistcols::ColumnSpec> &specs) {
    std::vector<LatticeColumnPtr> out;
    out.reserve(size_t(specs.size()));
    for (const goodslistcols::ColumnSpec &s : specs)
        out.push_back(gridColumn(s));
    return out;
}

} // namespace goodslistui
