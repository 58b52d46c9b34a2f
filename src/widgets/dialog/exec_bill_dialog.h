#pragma once
// The picker of the bills an order's goods were executed by: one row per bill with its type
// badge and code, the quantity in the firm's digits and the summary.
#include "entity/bill/bill_list_entity.h"

#include <QCoroTask>
#include <QList>
#include <optional>

// The chosen bill's id; none when closed without a choice.
QCoro::Task<std::optional<qint64>> showExecBillDialog(QList<ExecBillData> bills);
// Answers BM::execBillPicker with the dialog.
void installExecBillDialog();
