#pragma once
// Grid columns of the goods list builders: the kind, digits, sorting, print and cost flags and
// the display rule of each column.
#include "model/goods/goods_list_columns.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <vector>

namespace goodslistui {
LatticeColumnPtr gridColumn(const goodslistcols::ColumnSpec &spec);
std::vector<LatticeColumnPtr> gridColumns(const QList<goodslistcols::ColumnSpec> &specs);
} // namespace goodslistui
