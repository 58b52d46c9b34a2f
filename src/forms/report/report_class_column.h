#pragma once
// The columns a class-tree report shares (the goods and the stock class totals): the first
// column shows a class icon or the goods' picture and carries the button back to the level
// above in its title; a goods row's name shows its code before it, without a separator.
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <nlohmann/json.hpp>

struct FormGridParams;

namespace reportclass {
// The back button is named `backName`; `back` is what its press does.
LatticeColumnPtr treeColumn(int backIcon, int rowIcon, QString backName, std::function<void()> back);
QVariant codeAndName(const LatticeCell &cell);
// A double-click opens a row (a class steps into it), Escape steps back to the level above.
void stepThroughRows(FormGridParams &gp, std::function<void(const nlohmann::ordered_json &)> open,
                     std::function<void()> back);
} // namespace reportclass
