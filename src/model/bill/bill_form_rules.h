#pragma once
// The decisions of the desktop bill forms that need no screen: moving through the list a bill
// was opened from, what follows a save, who may open the bill settings, which shipping, invoice
// and footer items a bill shows, the rounding buttons, the discount text, the history texts and
// the state badge. The forms draw what these answer.
#include "entity/bill/bill_type.h"
#include "entity/base/customer_side_entity.h"
#include "entity/base/owner_entity.h"
#include "entity/bill/bill_list_entity.h"
#include "entity/bill/bill_list_item.h"
#include "util/ordered_map.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class BM;

namespace BillFormRules {

// --- moving between the bills of a list ---
// The index of the first item of the bill, -1 when none.
int billListPosition(const QList<BillListItem> &list, qint64 billId);
// The item to open, or the toast to show instead.
struct BillMove {
    std::optional<BillListItem> item;
    QString toast;
};
BillMove nextBill(const QList<BillListItem> &list, qint64 billId);
BillMove previousBill(const QList<BillListItem> &list, qint64 billId);
// The id an item names (a number or a numeric text), none otherwise.
std::optional<qint64> itemBillId(const BillListItem &item);
// The list a form is handed ([{"id", "typeId"}]); entries without a type are dropped.
QList<BillListItem> billListFromJson(const nlohmann::ordered_json &list);

// --- after a save, a rollback or a deletion ---
struct AfterSave {
    bool closeTab = false;
    bool showChoice = false;               // the after-save dialog of a new bill
    std::optional<qint64> savedCallback;   // what onSavedBill is told (when it is given)
};
AfterSave afterSave(bool isSaved, bool isDeleted, std::optional<qint64> formBillId);
// What the after-save dialog's answer asks for.
enum class SaveChoice { None, View, Print, Continue, BillCentre, Exit };
SaveChoice saveChoice(int answer);
// "打印" is offered when the firm does not control printing or the saved bill is not a draft.
bool offerPrint(qint64 printBillControl, qint64 savedStatus);

// --- head bar ---
// Module 603 guards the bill settings; a firm without it lets everyone in.
bool mayOpenBillSettings(const OrderedMap<qint64, ModuleData> &modules);
inline constexpr qint64 kBillSettingsModule = 603;
QString billDateLabel(BillType typeId);
QString billNumberText(const QString &code);
// The new number a dialog answer asks for; none when cancelled or unchanged.
std::optional<QString> changedBillCode(const QString &current, const std::optional<QString> &entered);
// The spreadsheet's title: the type name (empty without configuration) and the number.
QString exportTitle(const BillConfigData *config, const QString &code);
// The types whose second grid is rebuilt first (production, receipts, payments, expenses).
bool hasSecondGrid(BillType typeId);

// --- shipping and invoice panels ---
// The address panel's text; empty when linkman, tel and address are all empty.
QString addressText(const CustomerAddressData &address);
bool addressPanelTakesInput(qint64 status);
// The courier and delivery panels: hidden when the bill may not edit them and they are empty.
bool shippingPanelShown(bool editBeforeSend, const QString &value);
// "未开票", "已开票", "无需票" by state; empty for a state not set.
QString invoiceText(std::optional<qint64> invoice);
QStringList invoiceChoices();

// --- footer of the goods-bill form ---
enum class FooterItem { Attach, Discount, Expense, Total, Cash, ServiceCash, Address, Courier, Delivery, Invoice, OtherInfo };
// In their order; none for a type without configuration.
QList<FooterItem> goodsBillFooter(BillType typeId, const BillConfigData *config);

// The rounding buttons: shown with a text, or not at all.
struct RoundButton {
    bool shown = false;
    QString text;
};
RoundButton saleRoundButton(double cartTotal, double autoBillRound, qint64 billRound, qint64 status);
RoundButton purchaseRoundButton(double cartTotal, double autoBillRound, qint64 billRound, qint64 status);
// What a press does: cancel the rounding, append one of 10^-count, or tell the user.
struct RoundPress {
    enum Kind { Cancel, Append, Tips } kind = Cancel;
    int count = 0;
};
RoundPress saleRoundPress(double autoBillRound, qint64 billRound);
RoundPress purchaseRoundPress(double autoBillRound, qint64 billRound);
inline constexpr const char *kAutoRoundTips = "系统销售设置了自动抹零，无法取消抹零";

// The whole-bill discount text (rate, promotion, discount tips).
QString billDiscountText(double discount, const QString &promoteTips, const QString &discountTips);
bool discountItemShown(qint64 status, const QString &text);
// The right to the discount dialog: everyone but a type-4 user without "modify price".
bool mayDiscount(BillType typeId, bool modifySalePrice);
// A cost-view bill hides its amount from users without the cost right.
bool hidesAmount(BillType typeId, bool viewCostPrice);

// The history item's texts; the creation-time row carries the editor.
struct HistoryRow {
    enum Kind { Text, CreateTime } kind = Text;
    QString text;
};
QList<HistoryRow> billHistoryRows(const BM &bill);

// The state badge of a saved bill.
struct Badge {
    QString text;
    QColor color;
};
Badge billBadge(qint64 status, qint64 source, BillType typeId, const QColor &primary);

} // namespace BillFormRules
