#pragma once
// The bill page sections' decisions without widgets: who may still change delivery data, the
// courier state's name, and the fee page's working lines with its payments, check and
// write-back.
#include "entity/bill/bill_type.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_page_rules.h"
#include "util/decimal.h"

#include <QList>
#include <QString>

class BillSectionRules {
public:
    // Delivery, comment and attachments: a draft, or a sales bill not yet shipped (status 2).
    static bool deliveryEditable(BillType typeId, qint64 status);
    // The name of a "deliverystatus" (missing or unreadable counts as 0); "" outside 0 to 6.
    static QString courierStateName(const QString &deliveryStatus);
};

// The fee page's working copies of a bill's fee, income and paying-account lines. Nothing
// reaches the bill before writeBack.
class FeeAllocation {
public:
    using Item = BillSubject::Item;

    BillType typeId = BillType::Opening;
    QList<Item> expenses; // parent "6403"
    QList<Item> income;   // parent "6003"
    QList<Item> expCash;  // parent "10"

    // Lines copied, not shared, so that leaving the page changes nothing.
    static QList<Item> copyLines(const QList<Item> &lines);

    // Our own fees (payer kind other than 1) with money on a purchase or sales bill.
    bool hasMyPay() const;
    // Our fees and what the accounts pay, exact.
    Decimal myFees() const;
    Decimal paid() const;
    // Ticks or unticks an account: ticked takes what is still open, unticked 0.
    void toggleAccount(int index);

    struct Check {
        bool ok = true;
        QString tips; // the refusal when not ok
    };
    // Fees and payments compared after rounding to the firm's money decimals.
    Check confirmCheck() const;
    // Into the bill by subject code: fee and income lines update or join the bill's expenses;
    // accounts update the bill's paying accounts of the same code, unknown ones are dropped.
    void writeBack(BM &bill) const;
    // The sort menu on one group: flips or starts descending, stores the choice, sorts it.
    static ExpenseItemsRules::Sort setSortType(ExpenseItemsRules::Sort current, int index, QList<Item> &group);
};
