#pragma once
// Grid cells the finance forms share: the bill type drawn as its icon and name (the name is
// what sorts and exports), and the ledger amount, bold with its sign and colour; and the shops
// their shop menus list.
#include "entity/bill/bill_type.h"
#include "util/screen_work.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <utility>

namespace financecells {
// Positive amounts of the ledger, and the amount colour of the compact pages.
inline QColor positiveAmount() { return QColor::fromRgba(0xFFEEA300); }
inline QColor negativeAmount() { return QColor::fromRgba(0xFF59B21E); }
// The compact ledger's amount of 0 or more.
inline QColor pageAmount() { return QColor::fromRgba(0xFFFB7135); }

// A bill type column: icon 19 and name 13; "" for a type the firm does not configure.
LatticeColumnPtr billTypeColumn(const QString &field, const QString &title, double width);
// The ledger's amount: money digits, "+" before positive amounts, bold; orange above 0, green
// below, plain at 0 (then empty).
LatticeColumnPtr ledgerAmountColumn(const QString &field, const QString &title, double width);
// The text of a ledger amount as the cell shows it.
QString ledgerAmountText(double amount);
// Appends the firm's shops (name, id) to `shops`; nothing when they cannot be read or the
// screen whose work it is has gone.
QCoro::Task<void> appendShops(ScreenWork &work, QList<std::pair<QString, qint64>> &shops);
} // namespace financecells
