#include "forms/report/statement/statement_cells.h"
#include "forms/report/report_grid_tools.h"

#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/widget_theme.h"

#include <QLabel>

namespace stmtcells {

LatticeTextStyle cellStyle() { return cellText13(); }

LatticeColumnPtr money(const QString &field, const QString &title, double width, bool total) {
    LatticeColumnType::DoubleOptions o;
    o.decimalPoint = firmFormat().decimalTotal.value_or(2);
    o.negative = true;
    auto c = LatticeColumn::create(field, title, LatticeColumnType::doubleType(o), {.width = width, .readOnly = true});
    c->showTotal = total;
    return c;
}

LatticeColumnPtr debt(const QString &field, const QString &title, double width, bool total) {
    auto c = money(field, title, width, total);
    c->renderer = [field](const LatticeRenderContext &ctx) -> QWidget * {
        const double v = ctx.row ? ctx.row->value(field).toDouble() : 0;
        auto *label = plainLabel(roundToTotal(v), textStyle(13, warning(), true));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    return c;
}

LatticeColumnPtr text(const QString &field, const QString &title, double width) {
    return LatticeColumn::create(field, title, LatticeColumnType::text(), {.width = width, .readOnly = true});
}

LatticeColumnPtr dateTime(const QString &field, const QString &title, double width) {
    LatticeColumnOptions o{.width = width, .readOnly = true};
    o.formatter = [](const LatticeCell &cell) -> QVariant { return timeStrToDateTime(cell.value().toString()); };
    return LatticeColumn::create(field, title, LatticeColumnType::text(), o);
}

LatticeColumnPtr link(const QString &field, const QString &title, double width) {
    LatticeColumnOptions o{.width = width, .readOnly = true};
    o.renderer = [](const LatticeRenderContext &) -> QWidget * {
        auto *label = new QLabel(tt(QStringLiteral("查看")));
        label->setStyleSheet(QStringLiteral("color: palette(highlight); font-size: 12px;"));
        return label;
    };
    o.enableSorting = false;
    return LatticeColumn::create(field, title, LatticeColumnType::text(), o);
}

std::optional<qint64> rowInt(const nlohmann::ordered_json &row, const char *key) { return rowWholeNumber(row, key); }

QString rowText(const nlohmann::ordered_json &row, const char *key) {
    const auto it = row.is_object() ? row.find(key) : row.end();
    return row.is_object() && it != row.end() && it->is_string() ? QString::fromStdString(it->get<std::string>())
                                                                  : QString();
}

FormGridParams pagedGrid(FormGridController *controller, const QString &layoutKey, int pageSize) {
    FormGridParams gp = numberedGrid(controller, layoutKey, pageSize);
    gp.cellTextStyle = cellStyle();
    return gp;
}

void openRowsOn(FormGridParams &gp, const QString &field, std::function<void(const nlohmann::ordered_json &)> open) {
    openRowsOnDoubleTap(gp, open);
    gp.onCellTap = [open = std::move(open), field](const LatticeGridOnCellTapEvent &e) {
        if (e.cell && e.cell->column() && e.cell->column()->field == field)
            open(gridRowMap(*e.cell->row()));
    };
}

} // namespace stmtcells
