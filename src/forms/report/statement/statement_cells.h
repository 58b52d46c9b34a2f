#pragma once
// Grid columns and row readers the statement list forms share: amounts in the firm's money
// digits, the debt drawn bold in the warning colour, date-times in the firm's format and the
// "查看" link.
#include "widgets/grid/lattice_grid/manager/lattice_grid_configuration.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <QColor>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

class FormGridController;
struct FormGridParams;

namespace stmtcells {
inline QColor warning() { return QColor::fromRgba(0xFFFB7135); }
// Text of 13 in every cell.
LatticeTextStyle cellStyle();
// An amount: the firm's money digits, a zero empty.
LatticeColumnPtr money(const QString &field, const QString &title, double width, bool total);
// The debt as roundToTotal writes it (a zero shows 0), bold in the warning colour.
LatticeColumnPtr debt(const QString &field, const QString &title, double width, bool total);
LatticeColumnPtr text(const QString &field, const QString &title, double width);
// A date-time in the firm's date and time format; "" when unreadable.
LatticeColumnPtr dateTime(const QString &field, const QString &title, double width);
// A column without a value drawn as the link "查看".
LatticeColumnPtr link(const QString &field, const QString &title, double width);
// A whole number of a row map (a real is cut); none when absent or no number.
std::optional<qint64> rowInt(const nlohmann::ordered_json &row, const char *key);
QString rowText(const nlohmann::ordered_json &row, const char *key);
// A paged statement grid: the number column, select mode, the sum row and text of 13.
FormGridParams pagedGrid(FormGridController *controller, const QString &layoutKey, int pageSize);
// A double-click on a row, or a click on its cell of `field`, opens the row.
void openRowsOn(FormGridParams &gp, const QString &field, std::function<void(const nlohmann::ordered_json &)> open);
} // namespace stmtcells
