#pragma once
// Columns the goods report grids share: the firm's goods fields and figures with the firm's
// decimals.
#include "model/report/goods_total_columns.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <vector>

namespace goodsreportui {
// Firm decimals (2 when unset), an empty cell for zero.
LatticeColumnTypePtr number(std::optional<int> decimals);
// A read-only column with a sum cell when asked.
LatticeColumnPtr column(const char *field, const QString &title, LatticeColumnTypePtr type, double width, bool sum,
                        bool trueSort = false);
// The picture, code and name columns of the goods fields the firm shows (keys among
// "主图", "货号", "品名"), in the firm's order, under the given fields.
std::vector<LatticeColumnPtr> goodsFieldColumns(bool withPhoto, const char *codeField, double codeWidth,
                                                const char *nameField, double nameWidth, bool trueSort);
// The bill type cell: its icon and name; the shown and exported text is the type's name.
void billTypeCell(LatticeColumn &column);
// The second unit's cell: the quantity under `qtyField` (empty for zero) and the unit's name.
void dualQtyCell(LatticeColumn &column, const char *qtyField);
// A grid column of the goods totals builders; a cost column gets the cost rule.
LatticeColumnPtr specColumn(const goodstotal::ColumnSpec &spec);
} // namespace goodsreportui
