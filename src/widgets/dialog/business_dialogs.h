#pragma once
// The business dialogs: the whole-bill discount, the two bill-type pickers and the desktop
// home block chooser. Each answers when it closes; null (none) for any dismissal.
#include "entity/base/owner_entity.h"

#include <QCoroTask>
#include <QList>
#include <QVariantMap>
#include <optional>

class BM;
class QWidget;

// {"discount", "round", "cart_total", "calc_type"}, none when given up. Escape and a click
// outside do nothing; a right click on the title gives up.
QCoro::Task<std::optional<QVariantMap>> showDiscountDialog(const BM &bm, double width = 500);

// Several bill types as toggle buttons; the new ids in choice order, none when cancelled.
QCoro::Task<std::optional<QList<qint64>>> showSelectBillTypeDialog(QList<qint64> chosen);
// One type, a whole class (with selectClass) or all types ([null]); none when dismissed.
QCoro::Task<std::optional<QList<std::optional<qint64>>>> showBillTypeDialog(QWidget *context, bool selectClass = true);

// The shown blocks in their new order with their "sort_id"; none when closed unconfirmed.
// Works on copies: the session's blocks change only when the caller saves the result.
QCoro::Task<std::optional<QList<BlockData>>> showTopBlockDialog();
