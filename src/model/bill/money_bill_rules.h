#pragma once
// The decisions of the desktop money and expense bill forms that need no screen: the words of
// a bill type, the write-off summary of a receipt or payment, and the checks before an expense
// bill is saved. Amounts are summed and compared in the exact decimal type.
#include "entity/bill/bill_type.h"
#include "entity/report/tp_acnt_bill_entity.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

class BM;

namespace moneybill {

// "收款" for the types that receive money (14, 4, 2, 16, 6), "付款" for the others.
QString cashTypeName(BillType typeId);
// "费用" for an expense bill (15), "收入" for an other income.
QString expenseTypeName(BillType typeId);

// The open amount of a write-off line: its final total less what was already received or paid.
double openAmount(const TpAcntBillData &bill);

// The write-off bar's figures over the write-off list.
struct WriteTotal {
    double unWriteTotal = 0; // open amount of all lines
    double writeTotal = 0;   // written off on the counted lines
    int writeCount = 0;      // lines with a write-off or nothing open
    QDateTime billStart;     // earliest bill date at 23:59:59 (now when none lies a day before now)
    QDateTime billEnd;       // latest bill date at 23:59:59
};
// An empty list spans now − 365 days … now; an unreadable date counts as now.
WriteTotal calcWriteTotal(const QList<TpAcntBillData> &bills, const QDateTime &now);

// Before an expense or income bill is saved in a state (0 or 1): the amounts, the partner
// rule and the confirmation of a posting. False when the save must not go ahead.
QCoro::Task<bool> expenseSaveBillPrepare(BM *bm, int state);

} // namespace moneybill
