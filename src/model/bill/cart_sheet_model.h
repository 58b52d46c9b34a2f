#pragma once
// The headless side of the cart sheet: which cart page edits a goods line, the sheet's own
// rules (discount entry, the price mask) and the state of each cart page (normal, SKU chooser
// head, colour and size, batch out, batch in with its form, serial numbers). Screens draw
// these states and call their operations; every operation writes into the line at once.
#include "entity/bill/bill_type.h"
#include "model/bill/cart_model.h"
#include "util/screen_work.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class BM;

enum class CartPageKind { Normal, Dress, BatchOut, BatchIn };

// Map key of a row kind (spec 0, size 1, colour 2); none for BATCH.
std::optional<int> skuKeyOf(GoodsItemType type);

namespace CartSheet {
// The cart page for the line on a bill of this type.
CartPageKind goCartGoodsPage(const CartGoods &line, BillType billType, bool expand);
// Prices and amounts are shown as "***" on purchase and stock bills without "view_cost_price".
bool maskPrice(BillType billType);
enum class DiscountEntry { Ignored, Refused, Ask };
// Refused also shows the toast.
DiscountEntry discountEntry(BillType billType);
// The sheet's discount text: an empty text is 1 (no discount); then the line is recomputed.
void applyDiscount(CartGoods &line, const QString &text);
QString discountText(const CartGoods &line); // "┋0.8┋" or "无"
QString priceText(const CartGoods &line, BillType billType);
QString amountText(const CartGoods &line, BillType billType);
// Stored comment, then the line renotifies.
void setComment(CartGoods &line, const QString &text);
// A figure typed into the sheet, in the firm's notation: a blank text is 0; a text that is no
// number gives none and the toast "请输入正确的数值", and the caller changes nothing.
std::optional<double> typedNumber(const QString &text);
} // namespace CartSheet

// The line's price and total operations as the cart pages call them (an id of 0: any).
namespace CartLineOps {
void refreshTotal(CartGoods &line);
double getSpecPrice(const CartGoods &line, qint64 specId, qint64 colorId = 0, qint64 sizeId = 0);
void updateGoodsCartPrice(CartGoods &line, qint64 specId, double price, qint64 colorId = 0, qint64 sizeId = 0);
void setGoodsDiscount(CartGoods &line, const QString &text);
// Recompute, then tell the sheet.
void notify(CartGoods &line);
} // namespace CartLineOps

// ---- SKU chooser head -----------------------------------------------------------------

struct HSelectItem {
    qint64 id = 0;
    QString name;
    double qty = 0;
};

class CartSkuHeadState {
public:
    using IdMapPtr = std::shared_ptr<SkuIdMap>;
    using NameMapPtr = std::shared_ptr<SkuNameMap>;

    CartSkuHeadState(CartGoods *line, GoodsItemType rowKind, BM *bill);

    QPointer<CartGoods> line; // the sheet may outlive it: every operation checks it first
    GoodsItemType rowKind;
    BM *bill;
    IdMapPtr selectIdMap = std::make_shared<SkuIdMap>(SkuIdMap{{0, 0}, {1, 0}, {2, 0}});
    NameMapPtr selectNameMap = std::make_shared<SkuNameMap>(SkuNameMap{{0, {}}, {1, {}}, {2, {}}});
    // Dimension key → chips, in the order spec, colour, size.
    QList<QPair<int, QList<HSelectItem>>> hList;
    std::function<void(IdMapPtr, NameMapPtr)> onChange;

    void initHList();
    double getHListQty(const SkuIdMap &partial) const;
    // Badges of the current choice and cart state.
    void refreshBadges();
    // Dimensions shown: not the row kind's, and only with two chips or more.
    QList<int> shownDimensions() const;
    const QList<HSelectItem> *chips(int dimension) const;
    // A tap; false (and no change action) when the chip is already chosen.
    bool choose(int dimension, int index);
};

// ---- Normal cart ----------------------------------------------------------------------

struct VSelectItem {
    qint64 id = 0;
    QString name;
    double price = 0;
    double qty = 0;
    double unitRate = 1; // 0: the secondary-unit row
    double stockQty = 0;
    double diffQty = 0;
    bool inCart = false;
    QStringList snList;
    bool isDual() const { return unitRate == 0; }
};

class CartNormalState {
public:
    CartNormalState(CartGoods *line, BM *bill, bool expand);

    QPointer<CartGoods> line; // the sheet may outlive it: every operation checks it first
    BM *bill;
    bool expand;
    QList<VSelectItem> vList;
    GoodsItemType itemType = GoodsItemType::SPEC;
    CartSkuHeadState::IdMapPtr idMap = std::make_shared<SkuIdMap>(SkuIdMap{{0, 0}, {1, 0}, {2, 0}});
    CartSkuHeadState::NameMapPtr nameMap = std::make_shared<SkuNameMap>(SkuNameMap{{0, {}}, {1, {}}, {2, {}}});

    void initList();
    void refreshVList();
    // The head's maps become the page's own.
    void takeHeadMaps(CartSkuHeadState::IdMapPtr ids, CartSkuHeadState::NameMapPtr names);

    void addItemQty(int row, double delta);
    void delItemQty(int row);
    void addMultiItemQty(double delta);
    void updateMultiItemQty(double qty);
    void delMultiItemQty();
    // Typed into a row or the header; the line notifies afterwards.
    void typeItemQty(int row, const QString &text);
    void typeMultiQty(const QString &text);
    // Buttons, then recompute and notify.
    void plus(int row) { step(row, 1); }
    void minus(int row) { step(row, -1); }

    // Serial numbers: whether only stock serials may be picked, and the row after the page.
    bool snCheckStock() const;
    void finishSnEntry(int row, const QStringList &snList);
    // The id map of the row's SKU (for the stock serial look-up).
    SkuIdMap rowIdMap(int row);
    void setRowPrice(int row, double price);
    // After a price level was chosen: every row takes the price of its spec (no colour or size).
    void repriceRows();

private:
    int key() const;
    void step(int row, double delta);
};

// ---- Colour and size cart -------------------------------------------------------------

struct DressSizeItem {
    qint64 id = 0;
    QString name;
    std::optional<double> qty;
    double stockQty = 0;
    std::optional<double> diffQty;
};

struct VColorItem {
    qint64 id = 0;
    QString name;
    double qty = 0;
    double stockQty = 0;
    double average = 0;
    bool opened = true;
    QList<DressSizeItem> sizes;
};

struct DressSpecItem {
    qint64 id = 0;
    QString name;
    double qty = 0;
};

class CartDressState {
public:
    CartDressState(CartGoods *line, BM *bill);

    QPointer<CartGoods> line; // the sheet may outlive it: every operation checks it first
    BM *bill;
    QList<DressSpecItem> specs;
    int selectSpec = 0;
    SkuIdMap idMap{{0, 0}, {1, 0}, {2, 0}};
    SkuNameMap nameMap{{0, {}}, {1, {}}, {2, {}}};
    QList<VColorItem> colors;
    int openedHeight = 10;

    void initData();
    void refreshListData();
    double getHListQty(qint64 specId) const;
    void chooseSpec(int index);
    // One size; the line is recomputed and notified when notify is set.
    void updateSizeQty(int color, int size, double delta, bool notify = true);
    void updateColorQty(int color, double delta);
    // The head's plus: opens a closed colour, else one more of every size.
    void colorPlus(int color);
    void typeSizeQty(int color, int size, const QString &text);
    void typeColorQty(int color, const QString &text);
    void toggleOpened(int color);
    void longPressColor(int color);
};

// ---- Batch expiry ---------------------------------------------------------------------

namespace BatchExpiry {
// Production date of a stock row: ISO first, then the firm's date format.
std::optional<QDateTime> prodDate(const QString &text);
std::optional<QDateTime> expiry(const QString &prodDateText, qint64 expDays);
// Whole days from today's 00:00 to the expiry, truncated toward zero; 0 without a date.
qint64 remainDays(const QString &prodDateText, qint64 expDays);
QString daysText(qint64 days);
enum class Style { Plain, Warning, Expired };
Style daysStyle(qint64 days, qint64 warnDays);
} // namespace BatchExpiry

// ---- Batch-out cart -------------------------------------------------------------------

class CartBatchOutState {
public:
    CartBatchOutState(CartGoods *line, BM *bill);

    QPointer<CartGoods> line; // the sheet may outlive it: every operation checks it first
    BM *bill;
    SkuIdMap idMap{{0, 0}, {1, 0}, {2, 0}};
    SkuNameMap nameMap{{0, {}}, {1, {}}, {2, {}}};
    QList<int> shown; // indexes into the line's batch stock list
    ScreenWork work;  // ends with the page that holds this state

    void initMaps();
    QCoro::Task<void> loadData();
    QCoro::Task<void> changeSku(SkuIdMap ids, SkuNameMap names);
    void setStockSpecBatchInfo();
    StockGoodsBatchData &row(int shownIndex);
    double enteredQty(int shownIndex) const;
    // False (with the toast "库存不足！") when the batch has not enough stock.
    bool addBatchQty(int shownIndex, double delta);
    bool typeQty(int shownIndex, const QString &text);
};

// ---- Batch-in cart and its form -------------------------------------------------------

class CartBatchInState {
public:
    CartBatchInState(CartGoods *line, BM *bill);

    QPointer<CartGoods> line; // the sheet may outlive it: every operation checks it first
    BM *bill;
    ScreenWork work; // ends with the page that holds this state
    SkuIdMap idMap{{0, 0}, {1, 0}, {2, 0}};
    SkuNameMap nameMap{{0, {}}, {1, {}}, {2, {}}};

    // Maps of the first SKU and the batch stock of it (not awaited by the page).
    QCoro::Task<void> loadData();
    // Another SKU in the head: its batch stock is loaded, so new batches get their own.
    QCoro::Task<void> changeSku(SkuIdMap ids, SkuNameMap names);
    GoodsSku *sku() const;

    bool addBatchQty(GoodsBatch *batch, double delta);
    void editBatchQty(GoodsBatch *batch, double qty);
    void typeBatchQty(GoodsBatch *batch, const QString &text);
    QCoro::Task<bool> delBatchInfo(qint64 batchId);
    void addMultiItemQty(double delta);
    void updateMultiItemQty(double qty);
    void delMultiItemQty();
    void typeMultiQty(const QString &text);
    void refreshSkuQty();
    void setCartGoodsPrice(const QString &text);
    // After the form closed: the SKU is recounted and the line recomputed, whatever came back.
    void afterBatchInput(GoodsSku *returned);
};

class CartBatchInputState {
public:
    CartBatchInputState(CartGoods *line, GoodsBatch *batch, SkuIdMap idMap, SkuNameMap nameMap);

    QPointer<CartGoods> line; // the sheet may outlive it: every operation checks it first
    GoodsBatch *batch; // none for a new batch
    SkuIdMap idMap;
    SkuNameMap nameMap;
    QString qtyText, codeText, dateText;
    std::optional<QDateTime> expiry;
    bool dateNotValid = false;
    GoodsSku *handBack = nullptr;

    void setDateText(const QString &text);
    bool expired() const;
    // False after the tips dialog when a check refuses.
    bool addBatch();
    // After "下一步" on the quantity: stored, fields cleared for the next batch.
    bool addAndContinue();
};

// ---- Serial numbers -------------------------------------------------------------------

namespace SnText {
// Pasted or typed serial numbers: every line end, "," and "，" separate; blank pieces go.
QStringList split(const QString &text);
} // namespace SnText

class CartSnInputState {
public:
    CartSnInputState(QStringList *snList, QStringList stockSnList, bool checkStock, bool editable);

    QStringList *snList;
    QStringList stockSnList;
    bool checkStock;
    bool editable;
    QString fieldText;

    void submitSnCode(const QString &text);
    bool addSnCode(const QString &text);
    enum class Kind { Stock, Chosen, NotInStock };
    struct Button {
        QString sn;
        Kind kind = Kind::Stock;
    };
    QList<Button> buttons() const;
    // A tap on a button of the list.
    void tap(const QString &sn);

private:
    QSet<QString> m_stock;
};
