#pragma once
// The export and print buttons of a report's grid, side by side in its toolbar under one
// title (the sheet's and the printout's).
#include <QString>
#include <functional>
#include <nlohmann/json_fwd.hpp>

class FormGridController;
class QBoxLayout;
struct FormGridParams;
struct LatticeTextStyle;

// `gap`: space between the two buttons.
void addExportAndPrint(QBoxLayout *bar, FormGridController *controller, const QString &title, int gap = 0);

// A report grid: pages of pageSize rows under the number column, a row picked by a click, its
// look kept under layoutKey; sums: the sum row below.
FormGridParams numberedGrid(FormGridController *controller, const QString &layoutKey, int pageSize, bool sums = true);
// Text of 13 px in every cell.
LatticeTextStyle cellText13();
// A double click on a row opens the row's map.
void openRowsOnDoubleTap(FormGridParams &gp, std::function<void(const nlohmann::ordered_json &)> open);
