#pragma once
// The row rules of the account adjustment (17) and transfer (18) form over its grid rows
// (keys "link_id" shop id, "code" account code, "money", "balance", "new_balance"): the
// duplicate check, the checks before saving, and the amount ↔ new balance arithmetic, all in
// the exact decimal type.
#include "entity/bill/bill_type.h"
#include "entity/base/whse_entity.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace accountbill {

using Json = nlohmann::ordered_json;

// A duplicate found: the row whose account cell takes the focus, the 1-based row named in the
// message, and the message.
struct Duplicate {
    int focusRow = 0;
    int position = 0;
    QString message;
};
// Choosing a shop and account for `row`: another row with an account that holds both. Then,
// always, any two rows holding the same account of the same shop. Rows without an account
// code are never compared: a second row with only a shop is no duplicate (it could never be
// told apart or deleted).
std::optional<Duplicate> findRepeatAcnt(const QList<Json> &rows, std::optional<qint64> shopId = std::nullopt,
                                        std::optional<QString> code = std::nullopt, int row = -1);

// What stops a save: the first row with an account and no amount (the toast), a duplicate, or
// a transfer whose amounts do not add up to zero ("转出" missing when above 0, else "转入").
struct SaveProblem {
    enum Kind { ZeroAmount, Duplicated, TransferSum } kind = ZeroAmount;
    int row = -1;    // the row whose cell takes the focus
    QString message; // a toast for ZeroAmount, else a tips dialog
};
std::optional<SaveProblem> saveProblem(const QList<Json> &rows, BillType typeId, double accountSum);

// A typed amount gives the new balance; a typed new balance gives the amount.
double newBalanceOf(double balance, double amount);
double amountOf(double newBalance, double balance);

// The present balance of an account at a shop in the loaded list (none when not listed).
std::optional<double> balanceOf(const QList<SubjectAccountData> &accounts, qint64 shopId, const QString &code);


} // namespace accountbill
