#pragma once
// Filter rows and the rule that turns them into the rows' filter. A filter row is a grid row
// with the cells "column" (a field, or "latticeFilterAllColumns"), "type" (a filter kind) and
// "value" (the search text); rows must match every filter row (AND), and an all-columns row
// matches when any enabled column matches.
#include "widgets/grid/lattice_grid/helper/lattice_filter_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"

#include <functional>
#include <vector>

class FilterPopupState;

class FilterHelper {
public:
    static const QString kAllColumns; // "latticeFilterAllColumns"

    static LatticeRowPtr createFilterRow(const QString &columnField = kAllColumns, LatticeFilterTypePtr filterType = {},
                                         const QString &filterValue = {});
    // None (an empty function) without filter rows.
    static std::function<bool(const LatticeRowPtr &)> convertRowsToFilter(const std::vector<LatticeRowPtr> &filterRows,
                                                                          const std::vector<LatticeColumnPtr> &enabledColumns);
    static bool compareByFilterType(const LatticeFilterType &type, const QString &base, const QString &search,
                                    const LatticeColumn *column);
    static bool compareContains(const QString &base, const QString &search, const LatticeColumn *column);
    // The text a filter searches in a cell: the plain text of its value (empty for none); a
    // cell whose column formatter masks it ("***") is searched as the mask.
    static QString cellText(const LatticeColumn &column, const LatticeCell *cell);
    // Opens the popup through the screen layer's opener (nothing is shown without one).
    static void filterPopup(const std::shared_ptr<FilterPopupState> &state);
    static void setPopupOpener(std::function<void(const std::shared_ptr<FilterPopupState> &)> opener);
    // The filter kind of a filter row (contains when unset).
    static LatticeFilterTypePtr filterTypeOf(const LatticeRow &filterRow);
};
