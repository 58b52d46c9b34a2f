#pragma once
// Rules every report shares for its figures: hidden cost, percent texts, the service's sum
// maps and the footer over loaded rows, all computed in exact decimals.
#include "util/decimal.h"
#include "util/pub_function.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

namespace ReportFigures {
using Json = nlohmann::ordered_json;

// What replaces a cost figure for a user without the cost right.
inline constexpr const char *kHiddenCost = "***";

// Whether the signed-in user may see cost prices, cost amounts and profits.
bool canViewCost();
// The cell text of a cost figure: "***" without the right, else shown as given.
QString costText(const QString &shown);

// part / whole × 100 as "13%", half away from zero to whole percents; "" for a zero or
// invalid whole.
QString percentText(const Decimal &part, const Decimal &whole);
// A figure of the service's sum map: missing, null or no number gives 0.
Decimal sumValue(const Json &sums, const char *key);
// The sum of one column over every loaded row, the same rule for each cell.
Decimal footerSum(const QList<Json> &rows, const char *key);
// Money rounded half away from zero to the firm's decimals.
Decimal money(const Decimal &value, int decimals);
// Report money as the user reads it: cut half away from zero to the firm's amount decimals on
// its exact decimal value, then written in the firm's format (zero padding, grouping, decimal
// mark), as roundToTotal writes it; currencyText adds the symbol where the firm puts it.
QString moneyText(const Decimal &value, const NumToStrOptions &options = {});
QString moneyText(double value, const NumToStrOptions &options = {});
QString currencyText(const Decimal &value, const NumToStrOptions &options = {});
QString currencyText(double value, const NumToStrOptions &options = {});
} // namespace ReportFigures
