#pragma once
// The rules of the stock warning lists: the kinds the desktop check boxes ask for, the
// difference and warning text of a desktop row, and the limit and figure of a compact row.
// The stock compared is the physical stock plus the order stock, in exact decimals.
#include "entity/report/stock_warn_list_entity.h"
#include "util/decimal.h"

#include <QList>
#include <QString>
#include <optional>

namespace StockWarnRules {
inline constexpr unsigned kOverColour = 0xFFBE73CC;    // "积压" on the desktop
inline constexpr unsigned kShortColour = 0xFFFF3660;   // "缺货" on the desktop
inline constexpr unsigned kFigureColour = 0xFFFF719F;  // the compact row's figure
// The box indexes: 0 "缺货", 1 "积压".
inline constexpr int kShortBox = 0;
inline constexpr int kOverBox = 1;
// The marker of "no kind chosen": nothing is asked.
inline constexpr const char *kNone = "none";

// "" both kinds, "lower", "upper", or "none" when no box is checked.
QString warnTypeOf(const QList<int> &checked);

enum class WarnKind { none, over, shortage };
struct RowWarning {
    WarnKind kind = WarnKind::none;
    Decimal diff;   // 0 without a warning
    QString text;   // "积压：3件", empty without a warning
};
// The upper limit is tested first; a stock equal to a limit warns of nothing.
RowWarning rowWarning(const StockWarnListData &row);

struct CompactWarning {
    QString limitLine;  // "上限：20", or "上限：无" without that limit
    QString figureLine; // "积压：‡5‡" with the figure marked; the kind alone without the limit
    std::optional<Decimal> figure;
};
// The compact row under a tab: the limit of its kind and |stock − limit|.
CompactWarning compactWarning(const StockWarnListData &row, const QString &warnType);
// The physical stock as received, a real in its shortest form (12 gives "12.0").
QString compactQtyText(const std::optional<double> &qty);
} // namespace StockWarnRules
