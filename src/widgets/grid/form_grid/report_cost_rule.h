#pragma once
// The cost rule of the report grids. A user without the cost right sees "***" in a column of
// cost prices, cost amounts or profits, also in print and export (the formatter gives it);
// the column is left out of the column configuration and has no footer sum.
class LatticeColumn;

namespace ReportCostRule {
// Applies the rule for the given right; a user with it gets the column unchanged.
void apply(LatticeColumn &column, bool canViewCost);
// The same for the signed-in user's right.
void apply(LatticeColumn &column);
} // namespace ReportCostRule
