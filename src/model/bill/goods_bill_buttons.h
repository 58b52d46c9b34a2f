#pragma once
// Which action buttons a goods bill offers, in their order, with their labels and tooltips.
#include "entity/bill/bill_type.h"
#include <QList>
#include <QString>

struct GoodsBillButton {
    enum Kind { Print, Labels, Excel, Rollback, Delete, Draft, Post, Execute, ForceEnd, RestoreEnd, Ship };
    Kind kind = Print;
    QString text;    // translated
    QString tooltip; // translated; empty when none
};

struct GoodsBillButtonState {
    BillType typeId = BillType::Opening;
    qint64 status = 0;
    qint64 printBillControl = 0;
    bool openedWithId = false; // the form was opened on a stored bill
    bool hasForceEnd = false;
    bool showSendOfSales = false; // "show_send" of type 4
};

namespace GoodsBillButtons {
QList<GoodsBillButton> list(const GoodsBillButtonState &state);
} // namespace GoodsBillButtons
