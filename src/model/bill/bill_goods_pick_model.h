#pragma once
// The headless side of the pages that put goods on a bill: browsing with classes and pins,
// combos, scanning, the goods search with its recent lists, and taking lines over from the
// partner's orders and past bills. Each page collects into a cart of its own; nothing reaches
// the bill before "保存". Every list answers only its latest criteria: a request that was
// overtaken by a newer one (another class, text, tab or order) is dropped on arrival.
#include "entity/base/combo_goods_detail_entity.h"
#include "entity/base/goods_combo_entity.h"
#include "entity/bill/bill_goods_entity.h"
#include "entity/bill/bill_import_entity.h"
#include "entity/bill/bill_type.h"
#include "model/bill/cart_model.h"
#include "util/screen_work.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class BM;
class BarcodeScannerService;
struct AcntTotalData;

namespace GoodsPick {
struct SortEntry {
    QString name;
    QString description;
};
// The five sort orders (through tt): creation time, code, name, stock, price.
QList<SortEntry> sortTable();
struct SortChoice {
    int index = 0;
    bool asc = false;
};
SortChoice readSort();  // "billSelectGoodsSort"
void storeSort(SortChoice choice);
// The same index flips the direction; another starts descending. Stored at once.
SortChoice nextSort(SortChoice current, int index);
// The empty-state label of a row's quantity control: "选批次", "输入" or "序列号".
QString qtyLabel(const BillGoodsData &goods, BillType billType);
// Through the UI: the barcode dialog that offers to create an unknown goods.
using BarcodeDialog = std::function<QCoro::Task<std::optional<BillGoodsData>>(QString code, BillType typeId, qint64 levelId)>;
inline BarcodeDialog barcodeDialog;
// The partner check of a page that adds goods; false after its toast.
bool checkPartner(const BM &bill, bool salesWording);
} // namespace GoodsPick

// ---- goods selection ------------------------------------------------------------------

class BillSelectGoodsModel {
public:
    ScreenWork work; // ends with the page that owns the model
    BillSelectGoodsModel(BM *bill, bool expand);
    ~BillSelectGoodsModel();

    static constexpr int pageSize = 30;
    BM *bill;
    bool expand;
    std::unique_ptr<CartModel> cart;
    qint64 classId = 0;
    std::optional<qint64> goodsType; // 1: service goods only
    QString barcode;                 // the scanned-code filter
    GoodsPick::SortChoice sort;
    QList<BillGoodsData> rows;
    int nextPage = 1;
    bool noMore = false;
    bool loading = false;
    int droppedLast = 0;
    // False once the page has gone: dialogs and sheets after an await are skipped.
    bool shown = true;

    // The pins, then the sort choice.
    QCoro::Task<void> initialData();
    // One page of the list without the pinned goods; droppedLast counts them.
    QCoro::Task<QList<BillGoodsData>> loadPageData(int page);
    // The pinned goods that fit the class and goods type, in their order.
    QList<BillGoodsData> onBeforeRebuild() const;
    // From page 1 (pinned first); a reload overtakes any page still loading.
    QCoro::Task<void> reload();
    QCoro::Task<void> loadMore();
    bool isPinned(qint64 goodsId) const;
    QCoro::Task<void> setSortType(int index);
    QCoro::Task<void> setClass(qint64 id);
    QCoro::Task<void> toggleServiceFilter();
    QCoro::Task<void> clearBarcode();
    QCoro::Task<void> barcodeScanned(QString code);
    // Slide action or the pin sheet: pin, or unpin a pinned row; pins and list reload.
    QCoro::Task<void> togglePin(qint64 goodsId);
    // Row actions.
    QCoro::Task<void> plus(int row, double change);
    void typeQty(int row, const QString &text);
    QCoro::Task<void> choose(qint64 goodsId);
    // False (with its toast) on an empty cart; else the cart goes into the bill.
    QCoro::Task<bool> save();

};

// ---- combos ---------------------------------------------------------------------------

// What the user is told of a combo member that could not be made a line of the bill (its
// goods record did not load): the combo, the member and why.
QString comboMemberMissing(const QString &combo, const QString &goods, const QString &why);

class BillSelectComboModel {
public:
    ScreenWork work; // ends with the page that owns the model
    BillSelectComboModel(BM *bill, bool expand);

    static constexpr int pageSize = 30;
    BM *bill;
    bool expand;
    QString search;
    QList<GoodsComboData> rows;
    QList<GoodsComboData> picked; // in the order of the first touch
    int nextPage = 1;
    bool noMore = false;
    bool loading = false;

    QCoro::Task<void> reload();
    QCoro::Task<void> loadMore();
    QCoro::Task<void> setSearch(QString word);
    double inputQty(qint64 comboId) const;
    void setInputQty(const GoodsComboData &row, double qty);
    void addInputQty(const GoodsComboData &row, double change);
    // Over the picked combos whose quantity is not 0.
    int comboCount() const;
    int goodsCount() const; // member kinds of those combos
    double goodsQty() const;
    // False (with its toast) when no combo has a quantity; else every combo's members become
    // new lines of the bill, and the members whose goods did not load are told in one tips
    // dialog.
    QCoro::Task<bool> save();

};

// ---- scanner --------------------------------------------------------------------------

class BillScannerModel {
public:
    ScreenWork work; // ends with the page that owns the model
    BillScannerModel(BM *bill, bool expand, BarcodeScannerService *scanner);
    ~BillScannerModel();

    BM *bill;
    bool expand;
    BarcodeScannerService *scanner;
    std::unique_ptr<CartModel> cart;
    bool shown = true;
    int resumeDelayMs = 1000;
    // Newest first.
    QList<QPointer<CartGoods>> lines() const;

    // A code from the camera or typed into the field (a scanner gun): handled one at a time in
    // the order they came, so two quick scans of a new code never make two lines.
    QCoro::Task<void> onScanResult(QString code, bool fromCamera);
    // One code: matched locally or asked of the service; a camera code pauses the camera,
    // which resumes 1 s after.
    QCoro::Task<void> addScanBarcode(QString code, bool fromCamera = true);
    bool handling() const { return m_handling; }
    QCoro::Task<void> plus(CartGoods *line, double change);
    void typeQty(CartGoods *line, const QString &text);
    QCoro::Task<void> choose(CartGoods *line);
    QCoro::Task<void> save();

private:
    QCoro::Task<void> addGoods(BillGoodsData goods);
    BillGoodsData recordOf(const CartGoods *line) const;
    struct PendingCode {
        QString code;
        bool fromCamera = true;
    };
    QList<PendingCode> m_pending;
    bool m_handling = false;
};

// ---- goods search ---------------------------------------------------------------------

class BillSearchGoodsModel {
public:
    ScreenWork work; // ends with the page that owns the model
    BillSearchGoodsModel(BM *bill, bool expand);
    ~BillSearchGoodsModel();

    static constexpr int pageSize = 20;
    static constexpr int recentLimit = 9;
    static constexpr int typingDelayMs = 200;
    BM *bill;
    bool expand;
    std::unique_ptr<CartModel> cart;
    QList<BillGoodsData> recent;
    QList<TpRecentGoodsData> tpRecent;
    QList<qint64> topIds;
    QList<qint64> skipIds;
    QString fieldText;
    QString query;
    GoodsPick::SortChoice sort;
    bool submitting = false;
    int changeCounter = 0;
    QList<BillGoodsData> rows;
    int nextPage = 1;
    bool noMore = false;
    bool loading = false;
    bool shown = true;

    bool salesSide() const;
    QCoro::Task<void> initialData();
    static void buildTpHistoryList(QList<TpRecentGoodsData> &list, const QList<qint64> &topIds);
    void saveRecentGoodsList(const BillGoodsData &goods);
    void storeRecent() const; // "SearchGoods"
    // The field's change: a search 200 ms after the last keystroke.
    void onTextChanged(const QString &text);
    // The keyboard's go action; a single result is picked at once.
    QCoro::Task<void> submit();
    QCoro::Task<void> reload();
    QCoro::Task<void> loadMore();
    QCoro::Task<void> loadTpRecent();
    void pinTpGoods(qint64 goodsId);
    void removeTpGoods(qint64 goodsId);
    QCoro::Task<void> sortTpByCode();
    QCoro::Task<void> restoreTpDefaults();
    // "置顶" on a result row: pins the goods on the server; only success is said.
    static QCoro::Task<bool> pinOnServer(qint64 goodsId, QString name);
    // The price a result row shows: its cart line's when the page's cart holds it.
    QString rowPrice(const BillGoodsData &goods) const;
    QCoro::Task<void> pickRow(const BillGoodsData &goods); // tap, choose: the cart sheet
    QCoro::Task<void> pickTile(qint64 goodsId);            // a recent tile: not remembered
    QCoro::Task<void> plus(BillGoodsData &goods, double change);
    void typeQty(const BillGoodsData &goods, const QString &text);
    // Back: true when the page may close (asks first when the cart has quantities).
    QCoro::Task<bool> back();
    QCoro::Task<void> save();
    // Whenever the page has changed something the screen shows.
    std::function<void()> onChanged;

private:
    QCoro::Task<void> openSheet(qint64 goodsId);
    QCoro::Task<void> checkTyping();
    QCoro::Task<void> fetch();
    std::unique_ptr<QObject> m_timerContext = std::make_unique<QObject>();
};

// ---- bill import ----------------------------------------------------------------------

namespace ImportRules {
// In the SKU's unit: qty − arrive_qty ÷ unit_rate.
double outstanding(const BillImportDataRowDetail &detail);
// Arrived and chosen totals of the rows and the bill, and the fill flags.
void refreshSums(BillImportData &bill);
void toggleRow(BillImportDataRow &row);
void toggleBill(BillImportData &bill);
bool checkMark(const BillImportData &bill);
} // namespace ImportRules

class ImportBillModel {
public:
    ScreenWork work; // ends with the page that owns the model
    ImportBillModel(BM *bill, bool generate);
    ~ImportBillModel();

    static constexpr int pageSize = 6;
    BM *bill;
    bool generate;
    bool sales = true;
    BillType pastType = BillType::Sale;
    BillType typeId = BillType::SaleOrder;
    int tab = 0;
    int nextPage = 1;
    bool loading = false;
    bool noMore = false;
    QList<BillImportData> list;
    QString search;
    bool desc = false;
    std::unique_ptr<AcntTotalData> total;

    QCoro::Task<void> start();
    // Reset: from page 1, dropping any page still loading.
    QCoro::Task<void> loadBillData(bool reset);
    QCoro::Task<void> loadAcntTotal();
    QCoro::Task<void> selectTab(int index);
    QCoro::Task<void> setSearch(QString text);
    QCoro::Task<void> flipOrder();
    // The list when something was chosen; else none after the toast.
    std::optional<QList<BillImportData>> save();

};
