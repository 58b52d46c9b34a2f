#pragma once
// The goods-bill steps the roads share (sales, purchases, lost bills, print, settings), driven as
// the user drives them: the partner typed and picked from its list, goods typed into the entry row
// and taken from the type-ahead, cells typed over, the post and the questions of the save
// answered by keys; the bill's rows and footer and the stock query read as shown. Part of the
// road support (road_support.h).
#include "road_support.h"

#include <QDateTime>

class BillFormState;
class DialogRoute;
class GoodsBillForm;
class LatticeGrid;

namespace roads {

// The goods bill on the selected tab (of that bill type unless 0) once its first load has ended
// and its goods grid has loaded; null after timeoutMs.
GoodsBillForm *shownGoodsBill(qint64 typeId = 0, int timeoutMs = 20000);
// The goods grid of a bill form (its first grid), or null.
LatticeGrid *goodsGrid(GoodsBillForm *form);
// The text of the bill's "成交金额" in the footer (read where the footer is now: it is rebuilt).
QString billTotalShown(GoodsBillForm *form);
// Picks the customer or supplier by typing part of its name into the partner field of a bill form
// (a goods bill, a receipt or payment) and taking the first row the list offers by Down and Enter;
// QVERIFY that the bill then names it.
void pickPartner(standin::Server &server, BillFormState *form, const QString &typed, const QString &name);
// Picks `first` (pickPartner) while the first answer to latePath is held; with it still out,
// clicks back into the partner field and types `typed` over the name. The held answer then
// lands while the field holds the typing: QVERIFY that the text, the caret and the focus are
// still there (the head is rebuilt meanwhile) and that Enter then picks `second`.
void retypePartnerWhileLate(standin::Server &server, BillFormState *form, const QString &latePath,
                            const QString &firstTyped, const QString &first, const QString &typed,
                            const QString &second);
// Types a goods into the entry row's "code" or "name" cell, takes the type-ahead's first offer by
// Down and Enter, types the quantity and, when given, the price over the offered one.
void typeGoodsLine(standin::Server &server, GoodsBillForm *form, const QString &field, const QString &typed,
                   const QString &qty, const QString &price = {});
// Types over a row's cell (a quantity, a price) and confirms with Enter.
void retypeCell(standin::Server &server, LatticeGrid *grid, int row, const QString &field, const QString &text);
// Opens the bill's "收支费用" from its footer, clicks the money cell of the fee named fee, types
// amount and Enter; when the firm pays it (the payment accounts shown) clicks "填充" of the first
// account; saves the editor with its "保存" and waits until it is gone.
void typeExpense(standin::Server &server, GoodsBillForm *form, const QString &fee, const QString &amount);
// Posts the bill as the keyboard does: the shortcut its post button names in its tooltip
// ("【...】"); a post button without one fails the road.
void postBill(GoodsBillForm *form);
// Answers the questions of a save with their default (Enter) until the saved-bill dialog shows;
// returns that dialog (null if none came), the questions' texts in asked (and the toast shown
// when no dialog came).
DialogRoute *answerUntilSaved(QStringList *asked);
// Chooses a button of the saved-bill dialog by its caption ("查看单据", "继续开单", "退出", ...)
// with Tab and Enter, and waits until the dialog is gone.
void chooseAfterSave(const QString &caption);
// Answers the save's questions (answerUntilSaved), reads the saved bill's code and leaves the
// saved-bill dialog by `caption` (chooseAfterSave); the code, empty when no saved-bill dialog
// came (the road fails). The questions' texts are added to asked.
QString leaveSaved(const QString &caption, QStringList *asked = nullptr);
// Posts a goods bill by its shortcut (postBill), then leaveSaved.
QString postAndLeave(GoodsBillForm *form, const QString &caption = QStringLiteral("退出"), QStringList *asked = nullptr);
// The one stored bill of that code; the road fails (and a null is returned) when there is none or more.
Json storedBill(standin::Server &server, const QString &code);
// The money of a stored bill's accounts ("subject"), summed in cents.
qint64 paidCents(const Json &bill);
// The stored bills of a type that are posted, dated within from and to (a day's bill counted at
// 10:00), as the reports of that period take them.
QList<Json> postedBills(standin::Server &server, qint64 typeId, const QDateTime &from, const QDateTime &to);

// The goods rows of the bill's first grid as shown (rows without goods left out).
GridCells goodsRows(GoodsBillForm *form);
// The footer as shown: the texts of the total, discount, expense and payment panels, in order.
QStringList footerTexts(GoodsBillForm *form);

// One goods' row of the stock query, as shown: its code and its physical stock.
struct StockShown {
    bool found = false;
    QString code;
    QString qty;
};
// Opens the stock query (its route, as the menu does), waits for its rows and reads the row
// whose name is goodsName; closes the tab again.
StockShown shownStock(standin::Server &server, const QString &goodsName);

} // namespace roads
