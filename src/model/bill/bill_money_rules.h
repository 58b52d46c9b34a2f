#pragma once
// The money side of a goods bill as the footer panels and the two money dialogs show and
// change it: the panels' captions and value texts, the service fee of a production bill, the
// deposit clamp of the payment accounts and the fee/payment rules of the expenses editor.
// Every sum is exact (Decimal) and rounded to the firm's amount digits.
#include "entity/bill/bill_type.h"
#include "model/bill/bill_model.h"

#include <QString>
#include <optional>

namespace BillMoneyRules {

// ---- payment panel ----
// "收款" for types 14, 4, 2, 16 and 6, else "付款" (translated).
QString directionLabel(BillType type);
// The cash tips, write-off and deposit, and the debt part.
QString cashValueText(const BM &bill);
// "已结清", "订金" (orders), else the direction; followed by "：".
QString cashCaption(const BM &bill);

// ---- service fee panel ----
// Service total of the finished side less that of the raw-material side.
double serviceFee(const BM &bill);
QString serviceCaption(double fee);
// The account name, ": " and the fee without its sign; empty while the cash sum is 0.
QString serviceValueText(const BM &bill, const QString &accountName, double fee);

// ---- reduction panel ----
// The reduction with the amount digits; empty when 0.
QString preferentialText(const BM &bill);
// A typed amount in the firm's notation, signed: empty is 0, a text that is no number nothing.
std::optional<double> typedAmount(const QString &text);
// What an amount prompt takes (its accept check).
bool readableAmount(const QString &text);

// ---- payment accounts ----
// "保存": the order money kept when it and the accounts cover more than the final total.
double clampedOrderMoney(double orderMoney, double accountsSum, double finalTotal);

// ---- expenses editor ----
// What the firm pays of its fees (modes 0 and 2) less what the payment lines already cover.
double expenseFillAmount(const BillSubject &expenses, const BillSubject &payments);
// Fees the firm pays (modes 0 and 2), rounded.
double firmFeeTotal(const BillSubject &expenses);
// Whether the fee and payment totals agree at the amount digits.
bool feesMatchPayments(double feeTotal, double paymentTotal);
QString feeMismatchText(double feeTotal, double paymentTotal);
// Whether the payment grid is shown: a fee of mode 0 or 2 with an amount.
bool firmPaysFees(const BillSubject &expenses);
// The bill's new expense group: the non-zero expense lines, the non-zero income lines, and
// the bill's own reduction line "640300" (the rounding) carried over.
void applyExpenseGroups(BM &bill, const BillSubject *expenses, const BillSubject *income);

} // namespace BillMoneyRules
