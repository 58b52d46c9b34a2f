#pragma once
// The goods-bill steps the roads share (sales, purchases, lost bills, print, settings), driven as
// the user drives them: the partner typed and picked from its list, goods typed into the entry row
// and taken from the type-ahead, cells typed over, the post and the questions of the save
// answered by keys; the bill's rows and footer and the stock query read as shown. Part of the
// road support (road_support.h).
#include "road_support.h"

#include "model/bill/bill_page_actions.h"

#include <QDateTime>
#include <QKeySequence>

class BillFormState;
class BillInfoPage;
class DialogRoute;
class GoodsBillForm;
class LatticeGrid;
class PrintBillForm;
class PrintBillPage;
class StockQueryInfoPage;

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
void pickPartner(StandinView server, BillFormState *form, const QString &typed, const QString &name);
// Picks `first` (pickPartner) while the first answer to latePath is held; with it still out,
// clicks back into the partner field and types `typed` over the name. The held answer then
// lands while the field holds the typing: QVERIFY that the text, the caret and the focus are
// still there (the head is rebuilt meanwhile) and that Enter then picks `second`.
void retypePartnerWhileLate(StandinView server, BillFormState *form, const QString &latePath,
                            const QString &firstTyped, const QString &first, const QString &typed,
                            const QString &second);
// How the goods-entry steps type: paced, waiting for the type-ahead and taking its offer by Down
// and Enter as a person does; or as a burst, every key of a code or a name, its Enter and what
// follows sent in one go with no wait for a picker or an answer, as a scanner gun does.
enum class Typing { paced, burst };
// The way the steps below type until set again (paced at start); a road's "burst" column sets it.
void setTyping(Typing typing);
Typing typing();
// A road's data of both ways: a bool column "burst", rows "paced" and "burst".
void typingWays();
// Types as the current row's "burst" column says; the road's cleanup sets paced again.
void useTyping();
// Sends text as one burst of keys ('\r' is Enter, '\t' Tab, '\x1b' Escape): all of them queued at once, each
// handed to the widget that has the focus when its turn comes, and waits until all are handled.
void burst(const QString &text);
// Types a goods into the entry row's "code" or "name" cell and takes it (paced: the type-ahead's
// first offer by Down and Enter; burst: the text and Enter, the quantity and Enter at once),
// types the quantity and, when given, the price over the offered one; QVERIFY that the new line
// shows the quantity.
void typeGoodsLine(StandinView server, GoodsBillForm *form, const QString &field, const QString &typed,
                   const QString &qty, const QString &price = {});
// Types over a row's cell (a quantity, a price) and confirms with Enter (a burst when so typing).
void retypeCell(StandinView server, LatticeGrid *grid, int row, const QString &field, const QString &text);
// Puts text on the clipboard (rows split by "\r\n", cells by tabs), clicks a row's cell and
// pastes with Ctrl+V; waits for the service to settle.
void pasteCells(StandinView server, LatticeGrid *grid, int row, const QString &field, const QString &text);
// Opens the bill's "收支费用" from its footer, clicks the money cell of the fee named fee, types
// amount and Enter; when the firm pays it (the payment accounts shown) clicks "填充" of the first
// account; saves the editor with its "保存" and waits until it is gone.
void typeExpense(StandinView server, GoodsBillForm *form, const QString &fee, const QString &amount);
// The key the bill form's save (post) button shows on it ("【Alt+S】" under or beside its
// caption); empty (and the road fails) when the form has no such button or it shows no key.
QKeySequence shownSaveKey(BillFormState *form);
// Posts the bill as the keyboard does: the key shown on its save button (shownSaveKey), pressed
// where the focus is.
void postBill(BillFormState *form);
// Answers the questions of a save with their default (Enter) until the saved-bill dialog shows;
// returns that dialog (null if none came), the questions' texts in asked (and the toast shown
// when no dialog came).
DialogRoute *answerUntilSaved(QStringList *asked);
// Chooses a button of the saved-bill dialog by its caption ("查看单据", "继续开单", "退出", ...)
// with Tab and Enter, and waits until the dialog is gone. Escape leaves it as "查看单据".
void chooseAfterSave(const QString &caption);
// Answers the save's questions (answerUntilSaved), reads the saved bill's code and leaves the
// saved-bill dialog by `caption` (chooseAfterSave); the code, empty when no saved-bill dialog
// came (the road fails). The questions' texts are added to asked.
QString leaveSaved(const QString &caption, QStringList *asked = nullptr);
// Posts a goods bill by its shortcut (postBill), then leaveSaved.
QString postAndLeave(GoodsBillForm *form, const QString &caption = QStringLiteral("退出"), QStringList *asked = nullptr);
// The one stored bill of that code; the road fails (and a null is returned) when there is none or more.
Json storedBill(StandinView server, const QString &code);
// The money of a stored bill's accounts ("subject"), summed in cents.
qint64 paidCents(const Json &bill);
// The stored bills of a type that are posted, dated within from and to (a day's bill counted at
// 10:00), as the reports of that period take them.
QList<Json> postedBills(StandinView server, qint64 typeId, const QDateTime &from, const QDateTime &to);

// The text a grid cell shows on screen: its cell widget's when it is drawn by one, else its
// value as the grid paints it.
QString drawnCell(LatticeGrid *grid, int row, const QString &field);
// The drawn texts of a column's first n rows.
QStringList drawnColumn(LatticeGrid *grid, const QString &field, int n);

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
StockShown shownStock(StandinView server, const QString &goodsName);

// The road to the bill window: the dashboard's expiry block (the demo firm's dashboard shows it),
// its goods row, the goods' stock detail window, a ledger row.
// Clicks the expiry block's goods row; the stock detail window once it has loaded (the road
// fails and null is returned when none comes).
StockQueryInfoPage *openStockDetailFromExpiryBlock(StandinView server);
// The ledger rows the stock detail window shows, top first, and the bill code each names.
QList<QWidget *> ledgerRows(QWidget *stockPage);
QStringList ledgerCodes(QWidget *stockPage);
// The bill window on top once it shows the bill of that code and has loaded; null (the road
// fails) after timeoutMs.
BillInfoPage *shownBillWindow(StandinView server, const QString &code, int timeoutMs = 20000);
// The whole road: the stock detail window from the expiry block, the ledger row of the bill
// clicked, the bill window on it. The stock detail window is returned in stockPage.
BillInfoPage *openBillFromLedger(StandinView server, const QString &code, StockQueryInfoPage **stockPage = nullptr);
// From a bill window: its bill list, that list's new-bill button and, when the list has no type
// for new bills yet, "typeName" in the type chooser; the new bill's window once it has loaded
// (null, and the road fails, when none comes).
BillInfoPage *newBillFromBillWindow(StandinView server, BillInfoPage *window, const QString &typeName);
// Types part of the customer's name into the head of a bill window and clicks the offered
// candidate named `name`; QVERIFY that the bill then names it.
void pickBillWindowCustomer(StandinView server, BillInfoPage *window, const QString &typed, const QString &name);
// Adds a goods line to a bill window by its goods search window ("输入"): the code typed and
// Enter (paced, or as a burst when so typing), the one goods found taken with "保存"; QVERIFY
// that the bill then has one line more.
void addGoodsInBillWindow(StandinView server, BillInfoPage *window, const QString &code);
// From a bill window (on top): its fee row opens the fee page in a window, freight typed in as
// `amount` and the firm's account ticked (ours to pay). The fee page, or null after a QFAIL.
struct FeePage {
    DialogRoute *route = nullptr;
    QWidget *page = nullptr;
};
FeePage openFeesWithFreight(StandinView server, BillInfoPage *window, const QString &amount);
// Posts the bill of a bill window with its action bar's post button ("saveFirst") and answers
// every question of the save with its default (Enter), as the user does, until the stand-in
// stores one more bill of that type; the stored bill (null, and the road fails, when none came).
// The questions' texts are added to asked.
Json postFromBillWindow(StandinView server, BillInfoPage *window, qint64 typeId, QStringList *asked = nullptr);

// The page of that class shown in one of the navigator's windows, or null.
QWidget *shownWindowPage(const QMetaObject &kind);
template <class Page> Page *windowPage() { return static_cast<Page *>(shownWindowPage(Page::staticMetaObject)); }
// The same once shown; null after timeoutMs.
template <class Page> Page *waitForWindow(int timeoutMs = 15000) {
    Page *page = nullptr;
    return QTest::qWaitFor([&] { return (page = windowPage<Page>()) != nullptr; }, timeoutMs) ? page : nullptr;
}
// Clicks a button of a bill window's action bar once it is on screen: the bar makes its buttons
// again whenever the bill changes, and a new one shows a moment later.
void clickBillBar(const QWidget *window, BillPageActions::BarButton which);
// From a bill window: "打印", the print preview with the template of that tab picked and drawn;
// null after a QFAIL.
PrintBillPage *openPrintPreview(StandinView server, BillInfoPage *bill, const QString &tabText);

// A print job's bytes equal the golden file tests/roads/golden/<name> (rewritten under
// ERP_UPDATE_GOLDEN=1); where they differ, the first differing byte is logged.
bool matchesGolden(const QString &name, const QByteArray &bytes);
// The text runs of receipt bytes (GB18030), the printer's commands and rasters left out.
QString receiptText(const QByteArray &bytes);
// The receipt names the minute it was printed: masked, the bytes are the same in every run.
QByteArray withoutPrintTime(QByteArray bytes);

// The text of a PDF file as pdftotext reads it, in Unicode's compatibility form (the CJK fonts
// map some ideographs to look-alike radicals); empty when it cannot be read.
QString pdfText(const QString &pdf);
// The desktop print window on screen, or null.
PrintBillForm *shownPrintBillForm();

} // namespace roads
