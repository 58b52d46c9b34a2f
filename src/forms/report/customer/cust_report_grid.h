#pragma once
// What the customer report grids share: the number columns and the rows.
#include "widgets/grid/lattice_grid/manager/lattice_grid_configuration.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"

#include <nlohmann/json.hpp>

#include <optional>

// Firm decimals (2 when unset), no sign, an empty cell for zero.
inline LatticeColumnTypePtr custReportNumber(std::optional<int> decimals) {
    LatticeColumnType::DoubleOptions o;
    o.decimalPoint = decimals.value_or(2);
    return LatticeColumnType::doubleType(o);
}

// A grid row of a record; a profit the service withholds shows "***", not an empty zero.
inline nlohmann::ordered_json custReportRow(std::optional<nlohmann::ordered_json> map, bool hasProfit) {
    nlohmann::ordered_json row = map.value_or(nlohmann::ordered_json::object());
    if (!hasProfit)
        row["profit"] = "***";
    return row;
}
