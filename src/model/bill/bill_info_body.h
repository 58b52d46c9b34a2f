#pragma once
// The headless side of a goods bill on the bill page: which sections the body lists, the head
// fields by type, the customer candidates of the head, the texts of a goods line card and its
// detail grid with the grid's editors, and the payment and write-off section's rules. Screens
// draw these and ask the user; every decision and every change of the bill is made here.
#include "entity/bill/bill_type.h"
#include "entity/base/customer_entity.h"
#include "entity/base/whse_entity.h"
#include "entity/report/tp_acnt_bill_entity.h"
#include "model/bill/cart_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class BM;

namespace BillInfoBody {

enum class Section {
    OkButtons,   // the after-save panel, alone
    GoodsHead,   // the main side's head ("原料出库" on a production bill)
    GoodsCards,  // the main side's cards and the list's bottom edge
    ExpandHead,  // "成品入库"
    ExpandCards, // the finished goods' cards (a divider first on a draft)
    NormalMoney,
    ServiceCash, // the processing fee of a production bill
    CashList,
    NormalSend,
    NormalComment,
    FooterInfo,
    EndSpace,
};

struct BodyInputs {
    BillType type = BillType::Opening;
    qint64 status = 0;
    bool saved = false;
    qint64 id = 0;
    int mainLines = 0;   // lines with the finished-goods flag off
    int expandLines = 0; // lines with it on
    bool linesShown = true;
    bool showPay = true;
    bool showOther = true;
    double cashSum = 0;
    double otherWriteMoney = 0;
    static BodyInputs of(const BM &bill, bool linesShown);
};

QList<Section> billBodySliverList(const BodyInputs &in);
// A posted bill's money block takes input only with "receipt_bill".
bool cashListEditable(const BM &bill);
// Offset from which the back-to-top button shows.
constexpr int backToTopOffset = 2000;

// ---- goods section header ----
struct GoodsHeadSummary {
    int count = 0; // distinct goods of the side
    double qty = 0;
    double amount = 0;
};
// A cost adjustment shows what it changes: deal total minus goods total, whichever side.
GoodsHeadSummary goodsHeadSummary(const BM &bill, bool expand);
// "共 ┋3┋ 款，数量 ┋6┋ ，金额 ┋72.5┋"
QString goodsHeadSummaryText(const BM &bill, bool expand);
// Find and collapse show from 11 distinct goods on.
inline bool showFindCollapse(int count) { return count > 10; }
// Index among the main side's lines of the first whose name or code holds the text (exact,
// case-sensitive); -1 for none. Finished goods are never found.
int findMainLine(const BM &bill, const QString &text);
// Typing or picking goods needs the partner on sales and purchase bills; false after the toast.
bool partnerCheck(const BM &bill);

// ---- head fields ----
enum class HeadField { Customer, Supplier, Warehouse, WarehouseEx, Owner, Shop, Date };
// Rows of fields; the customer's own row hides the rest while its candidate list is open.
QList<QList<HeadField>> headRows(BillType type, bool candidatesOpen);
// Width shares of a head row's fields: warehouse, salesperson and date 4 : 3 : 3 on sales bills
// and 7 : 6 : 6 on purchases, shop, salesperson and date 2 : 1 : 2, equal otherwise.
QList<int> headWidths(BillType type, const QList<HeadField> &row);
// The gap before a row: stock bills set their salesperson and date row 10 in.
int headRowGap(BillType type, const QList<HeadField> &row);
bool headReadOnly(const BM &bill);
QString dateLabel(BillType type);  // "交货日期" on orders
QString warehouseLabel(BillType type, bool second);
// The partner types the customer field searches: "0" for 13, 1, 2, 3, else "1".
QString tpTypeList(BillType type);
// A new partner from a search text: the name when it holds a Chinese character (U+4E00..U+9FA5),
// else the phone; the other stays empty.
std::pair<QString, QString> newPartnerNameOrPhone(const QString &text);
// The button beside the partner's trade line: re-buy on a draft being entered, receive or pay
// on a posted goods bill of types 4, 5, 1, 2, else none.
enum class TradeButton { None, Rebuy, CashOrPay };
TradeButton tradeButton(const BM &bill);
// Sets the side's warehouse; the first warehouse, and both on a production bill, reload stock.
QCoro::Task<void> pickWarehouse(BM &bill, WhseData whse, bool second);

} // namespace BillInfoBody

// The customer field's candidate list: pinned partners first (by name or phone), then pages
// of 20 without the pinned ones; a typed name nobody has leads as a row without id ("新增").
class TpCandidateList {
public:
    explicit TpCandidateList(BM *bill) : m_bill(bill) {}

    QString searchText;
    QList<TpData> pinned;
    QList<TpData> candidates;
    int page = 1;
    bool loading = false;
    bool allLoaded = false;
    static constexpr int pageSize = 20;

    QCoro::Task<void> loadTpList(bool reBuild = true);
    // Typing: reload for the text and offer it as a new partner unless a name equals it.
    QCoro::Task<void> typed(QString text);
    bool isPinned(const TpData &tp) const;
    // A row without id is created first (POST "base/tp/list"); no id back: the bill keeps its
    // partner and false. Then the partner is taken when it is another one.
    QCoro::Task<bool> pick(int index);
    QCoro::Task<bool> pin(int index);
    QCoro::Task<bool> unpin(int index);
    // Only another id changes the bill's partner.
    static QCoro::Task<bool> changeTp(BM *bill, TpData tp);

private:
    BM *m_bill;
    ScreenWork m_work; // the loads of the typed texts: the latest wins
};

namespace BillCardText {
// "限时折扣,折扣:0.9,特价,满减,优惠:5"; empty without any.
QString discountText(const CartGoods &line);
// Prices and amounts the user may not see on this type.
bool maskCost(BillType billType);
struct StockLine {
    bool service = false; // the badge "服务" only
    QString whse;         // empty: no warehouse part
    QString stock;        // "余 ┋5┋ 个", empty when not shown
    bool stockLow = false;
    QString arrow;        // " → 乙仓" on a transfer
    bool empty() const { return !service && whse.isEmpty() && stock.isEmpty() && arrow.isEmpty(); }
};
StockLine stockLine(const CartGoods &line, BillType billType, bool editable, bool expand);
// "销:┋3┋个", "赠送:1个", "换入:2个", "发货:1个" (empty where not shown).
QString qtyText(const CartGoods &line, BillType billType);
QString giftText(const CartGoods &line);
QString exchangeText(const CartGoods &line);
QString deliveredText(const CartGoods &line, BillType billType, bool editable);
QString priceText(const CartGoods &line, BillType billType); // "单价:┋5┋"
enum class RightBlock { OldPrice, Stocktake, Amount };
RightBlock rightBlock(BillType billType);
QString rightText(const CartGoods &line, BillType billType); // by the block
// "利润：12" when cost is shown; empty otherwise.
QString profitText(const CartGoods &line, BillType billType, bool costShown);
bool profitNegative(const CartGoods &line);
bool showGrid(const CartGoods &line);
// Price or amount entry on the card: what happens when tapped.
enum class Entry { Ignored, Refused, Tips, Ask };
Entry priceEntry(const CartGoods &line, BillType billType, bool expand); // toasts a refusal
Entry amountEntry(const CartGoods &line, BillType billType, bool expand);
// The quantity dialog's result into the first normal SKU; false when there is none.
bool setLineQty(CartGoods &line, double qty);
} // namespace BillCardText

namespace BillDetailGrid {
enum class Column { Spec, Color, Size, Batch, Expiry, Sn, Qty, Dual, Price, Amount };
struct ColumnDef {
    Column column;
    QString title;
    QString sortKey; // empty: not sortable
    int flex = 1;
};
QList<ColumnDef> columns(const CartGoods &line, BillType billType);
// One row of the grid: a SKU without batches, or one batch of a SKU.
struct Row {
    GoodsSku *sku = nullptr;
    GoodsBatch *batch = nullptr;
    QString specText;  // empty where the run shows nothing
    bool specBottom = true;
    QString colorText;
    bool colorBottom = true;
};
QList<Row> rows(const CartGoods &line, BillType billType);
QString cellText(const CartGoods &line, const Row &row, Column column, BillType billType);
// Outcomes of the editors ("notify": refreshTotal and the body notice; "rebuild": the grid only).
enum class Outcome { Nothing, Rebuild, Notify, Refused, Tips };
Outcome inputQty(CartGoods &line, GoodsSku *sku, GoodsBatch *batch, bool dua, double value);
// Toasts "赠品无需修改" or the right refusal.
Outcome canEditPrice(const GoodsSku &sku, BillType billType, bool amount);
void inputPrice(GoodsSku &sku, BillType billType, double value);
void inputTotal(GoodsSku &sku, double value);
Outcome inputBatchCode(GoodsSku &sku, GoodsBatch *batch, const QString &text);
// The production date typed; "日" appended when the firm's format ends with it. Tips text set
// on failure.
Outcome inputProdDate(GoodsSku &sku, GoodsBatch *batch, const QString &text, QString *tips = nullptr);
QString exampleDate();
// The serial-number page checks stock unless the SKU comes into stock (an exchange-in on a
// sales bill, or a stock-in side).
bool snCheckStock(const GoodsSku &sku, BillType billType, bool expand);
// However the page closed: the quantity is the number of serial numbers (negative on an
// exchange-in).
void finishSnEntry(GoodsSku &sku);
// "确认删除【spec/colour/size】" or, for a batch, "确认删除【spec/number/production date】".
QString deleteRowText(const Row &row);
} // namespace BillDetailGrid

namespace BillCashRules {
QString moneyWord(BillType type); // "收款" or "付款"
bool visible(const BM &bill);    // rights and anything to show
QList<int> shownLines(const BM &bill);
bool showTotalRow(const BM &bill);
// Amount typed on a line: setMoney, totals, allocation.
void setMoney(BM &bill, int index, const QString &text);
// The tick; re-allocates unless write-offs were chosen by hand.
void toggleTick(BM &bill, int index);
void setPreferential(BM &bill, const QString &text);
// Deposit and debts of the goods bill.
QString billDebtText(const BM &bill);
QString totalDebtText(const BM &bill);

struct WriteOffState {
    QDateTime start, end; // computed
    std::optional<QDateTime> chosenStart, chosenEnd;
    double openSum = 0;
    double writeSum = 0;
    int writeCount = 0;
    bool allBills = false;
};
void calcWriteTotal(const BM &bill, WriteOffState &state);
// A picked start becomes that day at 00:00:00, a picked end that day at 23:59:59; a side not
// picked keeps what was chosen before.
void choosePeriod(WriteOffState &state, std::optional<QDateTime> start, std::optional<QDateTime> end);
// The type of the receipt or payment that wrote a goods bill off: 14 for 4, 5, 6; 13 for 1, 2,
// 3; 0 otherwise.
std::optional<BillType> writtenByType(BillType billType);
// False, with the toast "核销金额不能大于未核销余额！", above the open balance.
bool inputWriteMoney(TpAcntBillData &open, const QString &text);
void toggleWriteTick(TpAcntBillData &open);
bool showAllButton(const BM &bill);
void toggleAll(BM &bill, WriteOffState &state);
// The event after a load: drafts are re-allocated; a posted bill keeps what it stored.
void onWriteOffLoaded(BM &bill, WriteOffState &state);
} // namespace BillCashRules
