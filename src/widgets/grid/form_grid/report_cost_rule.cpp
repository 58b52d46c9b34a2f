#include "widgets/grid/form_grid/report_cost_rule.h"

#include "model/report/report_figures.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_value.h"

namespace ReportCostRule {

void apply(LatticeColumn &column, bool canViewCost) {
    if (canViewCost)
        return;
    column.hideCost = true;
    column.showTotal = false;
    // Print and export read the formatter: the figure never leaves the screen either.
    column.formatter = [](const LatticeCell &) { return QVariant(QString(LatticeValue::kMask)); };
}

void apply(LatticeColumn &column) { apply(column, ReportFigures::canViewCost()); }

} // namespace ReportCostRule
