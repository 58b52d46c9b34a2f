#include "forms/report/goods/goods_report_columns.h"

#include "model/base_field.h"
#include "model/config/firm.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "widgets/grid/form_grid/report_cost_rule.h"
#include "widgets/widget_theme.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"

namespace goodsreportui {

LatticeColumnTypePtr number(std::optional<int> decimals) {
    LatticeColumnType::DoubleOptions o;
    o.decimalPoint = decimals.value_or(2);
    o.negative = true;
    return LatticeColumnType::doubleType(o);
}

LatticeColumnPtr column(const char *field, const QString &title, LatticeColumnTypePtr type, double width, bool sum,
                        bool trueSort) {
    const bool numeric = type->kind() == LatticeColumnKind::real || type->kind() == LatticeColumnKind::integer;
    auto c = LatticeColumn::create(QString::fromLatin1(field), title, std::move(type),
                                   {.width = width, .readOnly = true});
    if (numeric)
        c->textAlign = LatticeColumnTextAlign::end;
    c->showTotal = sum;
    c->trueSort = trueSort;
    return c;
}

std::vector<LatticeColumnPtr> goodsFieldColumns(bool withPhoto, const char *codeField, double codeWidth,
                                                const char *nameField, double nameWidth, bool trueSort) {
    std::vector<LatticeColumnPtr> out;
    for (const BaseFieldConfigData &f : BaseField::goodsFieldList()) {
        if (f.state != 1)
            continue;
        if (withPhoto && f.fieldKey == QStringLiteral("主图")) {
            auto photo = LatticeColumn::create(QStringLiteral("photo"), tt(QStringLiteral("图")),
                                               LatticeColumnType::image(),
                                               {.width = 35, .cellPadding = QMarginsF(), .readOnly = true,
                                                .enableSorting = false, .enableDropToResize = false});
            photo->print = false;
            out.push_back(photo);
        } else if (f.fieldKey == QStringLiteral("货号")) {
            out.push_back(column(codeField, tt(QStringLiteral("货号")), LatticeColumnType::text(), codeWidth, false, trueSort));
        } else if (f.fieldKey == QStringLiteral("品名")) {
            out.push_back(column(nameField, tt(QStringLiteral("品名")), LatticeColumnType::text(), nameWidth, false, trueSort));
        }
    }
    return out;
}

void dualQtyCell(LatticeColumn &column, const char *qtyField) {
    column.renderer = [qty = QString::fromLatin1(qtyField)](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row)
            return nullptr;
        return plainLabel(roundToQty(c.row->value(qty).toDouble(), {.emptyZero = true}) +
                              c.row->value(QStringLiteral("dual_name")).toString(),
                          textStyle(13));
    };
}

void billTypeCell(LatticeColumn &column) {
    column.formatter = [](const LatticeCell &cell) { return QVariant(Firm::billTypeName(cell.value().toLongLong())); };
    column.renderer = [](const LatticeRenderContext &c) -> QWidget * {
        if (!c.cell)
            return nullptr;
        BillTypeIconParams p;
        p.typeId = billTypeKept(c.cell->value().toLongLong());
        p.showName = true;
        return new BillTypeIcon(p);
    };
}

LatticeColumnPtr specColumn(const goodstotal::ColumnSpec &spec) {
    using goodstotal::ColumnKind;
    const FirmFormat &f = firmFormat();
    LatticeColumnTypePtr type;
    switch (spec.kind) {
    case ColumnKind::text: type = LatticeColumnType::text(); break;
    case ColumnKind::count: type = LatticeColumnType::intType(); break;
    case ColumnKind::qty:
    case ColumnKind::dualQty: type = number(f.decimalQty); break;
    case ColumnKind::price: type = number(f.decimalPrice); break;
    case ColumnKind::amount: type = number(f.decimalTotal); break;
    case ColumnKind::date: type = LatticeColumnType::date(); break;
    }
    const QByteArray field = spec.field.toLatin1();
    LatticeColumnPtr c = column(field.constData(), spec.title, std::move(type), spec.width, spec.summed, spec.trueSort);
    c->hide = spec.hidden;
    c->print = spec.print;
    if (spec.kind == ColumnKind::dualQty)
        dualQtyCell(*c, "dual_qty");
    if (spec.cost)
        ReportCostRule::apply(*c, false);
    c->maskInExport = spec.exportMasked;
    return c;
}

} // namespace goodsreportui
