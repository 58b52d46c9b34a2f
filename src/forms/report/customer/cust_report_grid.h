#pragma once
// What the customer report grids share: their cell text and the number columns.
#include "widgets/grid/lattice_grid/manager/lattice_grid_configuration.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"

#include <optional>

inline LatticeTextStyle custReportCellStyle() {
    LatticeTextStyle style;
    style.font.setPixelSize(13);
    return style;
}

// Firm decimals (2 when unset), no sign, an empty cell for zero.
inline LatticeColumnTypePtr custReportNumber(std::optional<int> decimals) {
    LatticeColumnType::DoubleOptions o;
    o.decimalPoint = decimals.value_or(2);
    return LatticeColumnType::doubleType(o);
}
