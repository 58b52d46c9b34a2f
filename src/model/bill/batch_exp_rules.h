#pragma once
// Days left of a stock batch and the two colour tables of the expiry screens. The days are
// counted from a given day start (the screens pass TimeUtils::dayStart(), whose clock tests
// set), in calendar days, so a summer-time change moves no batch by a day.
#include "entity/report/stock_batch_exp_entity.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace BatchExpRules {
inline constexpr unsigned kNearColour = 0xFFEEA300;
inline constexpr unsigned kExpiredColour = 0xFFBE73CC;

// The four expiry states, by the index sent as "exp_state".
QStringList stateTexts();

// The production date read as ISO, else in the firm's date format; none when empty or unreadable.
std::optional<QDateTime> prodDateOf(const StockBatchExpData &row);
// The production date plus "exp_days" days (absent counts 0).
std::optional<QDateTime> expiryOf(const StockBatchExpData &row);
// Whole days from the day start to the expiry, cut towards zero; none without a readable date.
std::optional<qint64> daysLeft(const StockBatchExpData &row, const QDateTime &dayStart);
// The desktop rows: "valid_days" becomes the days left when the production date can be read;
// otherwise the server's value stays.
void applyDaysLeft(StockBatchExpData &row, const QDateTime &dayStart);

// Desktop "状态": "已到期", "剩余 3 天", "过期 2 天".
QString formStateText(qint64 validDays);
// Desktop colour; none is the normal text colour.
std::optional<unsigned> formStateColour(qint64 validDays, qint64 warnDays);
// Compact: "（已到期 ）", "（剩余 5 天）", "（过期 3 天）".
QString pageStateText(qint64 daysLeft);
std::optional<unsigned> pageStateColour(qint64 daysLeft, qint64 warnDays);
} // namespace BatchExpRules
