#pragma once
// What the bill page offers around a goods bill, away from its widgets: the action bar and its
// sheet, copying and converting a bill into a new draft, the money block's rows and masks, the
// save result panel's buttons, the receipt body's buttons, and the head's ribbon, trade line
// text and partner buttons. Screens draw these and ask the user.
#include "entity/bill/bill_type.h"
#include "entity/report/acnt_total_entity.h"

#include "util/img_data.h"

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

class BM;

namespace BillPageActions {

enum class SheetEntry { Share, RestoreEnd, ForceEnd, Copy, Convert, Delete, Labels, Cost };
enum class BarButton { More, Rollback, Print, Draft, Post, Send, Execute };

struct ActionInputs {
    qint64 id = 0;
    BillType type = BillType::Opening;
    qint64 status = 0;
    qint64 printBillControl = 0;
    bool showSend = false; // of the bill type; off without a configuration
    bool hasForceEnd = false;
    bool viewCost = false;
    bool saved = false; // the save-result flag
    int lines = 0;
    static ActionInputs of(const BM &bill);
};

struct ActionBar {
    QList<SheetEntry> sheet;
    QList<BarButton> bar; // empty: nothing shown at all
};
ActionBar functionButton(const ActionInputs &in);
QString sheetTitle(SheetEntry entry, bool costShown);
QString sheetSubtitle(SheetEntry entry);
// Share through the mini program only for partner goods bills; the others get the tips text.
bool shareSupported(BillType type);
QString shareTips();
// Send saves at once unless a new bill holds 10 lines or more (then the ship page opens).
bool sendDirect(qint64 id, int lines);
// The type a partner's bill is carried on to when an order is executed.
BillType executeTargetType(BillType orderType);

// A new draft on the same page: id, status, summary and code go, and with them what only a
// stored bill has (settle, source, print count, the people and times of its actions, the
// written-off amount, the force-completed quantities of its SKUs).
void copyBill(BM &bill);
// As copy, into the destination type; the partner goes across sides, and the cash and fee
// groups when either type is not a partner goods bill.
void convertBill(BM &bill, BillType destType);
// Before a copy or a conversion: the stored attachments as local copies, saved under keys of
// the new bill, so removing one there never deletes the first bill's file. *complete false
// when some could not be fetched (those are left out). The caller puts them into the bill
// (and empties its old list) once it knows the bill is still there.
QCoro::Task<QList<ImgData>> ownAttachments(QList<ImgData> attachments, bool *complete);

// ---- money block ----
struct MoneyRows {
    bool goodsTotal = false;
    bool discount = false;
    bool divider = false;
    bool expenses = false;
};
MoneyRows moneyRows(bool showDiscount, bool showExpenses);
MoneyRows moneyRows(BillType type);
// Goods total and deal amount read "***" on purchase-side bills without "view_cost_price".
bool maskMoney(BillType type, bool viewCost);
// False (toast "你没有权限修改单价折扣！") on a sales bill without "modify_sale_price".
bool discountAllowed(BillType type, bool modifySalePrice);
enum class RoundControl { None, Sale, Purchase };
RoundControl roundControl(BillType type, qint64 status);

// ---- save result panel ----
enum class OkButton { View, Print, Share, BillCentre, Continue };
QList<OkButton> okButtons(std::optional<qint64> resultId, qint64 printBillControl, qint64 status, BillType type);

// ---- receipt and payment body ----
enum class ReceiptButton { Delete, Rollback, Print, Share, Draft, Post };
QList<ReceiptButton> receiptButtons(qint64 id, qint64 status, bool saved);

// ---- head controls ----
struct Ribbon {
    QString text;
    QColor textColor;
    QColor fill;     // invalid: outline only
    bool outline = false;
};
// None for type 0 or a bill never saved (source below 1).
std::optional<Ribbon> stateRibbon(BillType type, qint64 source, qint64 status, bool dark, const QColor &primary,
                                  const QColor &deepPrimary, const QColor &defaultText);
// "历史交易 ┋n┋ 单 ┋total┋\n付款 ┋n┋ 笔 ┋total┋，欠款 ‡debt‡"; the payments total negated.
QString supplierHistoryText(const AcntTotalData &total);
bool rebuyShown(BillType type, bool hasPartner);
// The money bill a goods bill's "去收款"/"去付款" opens: a receipt for the sales side, a payment
// for the purchase side, none for the others.
std::optional<BillType> cashOrPayBill(BillType type);
// 14 for the sales side (4, 5, 6), 13 for the purchase side (1, 2, 3), 0 otherwise.
BillType cashOrPayType(BillType type);
QString cashOrPayText(BillType type);

} // namespace BillPageActions
