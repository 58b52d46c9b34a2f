#pragma once
// The desktop form of every goods bill (purchases, sales, orders, transfers, stock-in and
// -out, stocktakes, production, cost adjustments): the goods grid, and for a production bill
// the finished-goods grid under it, built from the bill's lines with the entry row last; the
// row operations that put goods into the bill; the lost-bill cache of a new bill.
#include "entity/bill/bill_type.h"
#include "entity/bill/bill_import_entity.h"
#include "entity/bill/bill_goods_entity.h"
#include "forms/bill/info/multi_select_goods_form.h"
#include "model/bill/bill_picker_items.h"
#include "forms/bill/common/goods_bill_columns.h"
#include "nav/tab_close_guard.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_callbacks.h"
#include "widgets/grid/lattice_grid/manager/lattice_key_manager_event.h"
#include "widgets/state_page/bill_form_state.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class BillSelectColorSizeForm;
class BillSelectSkuForm;
class CartGoods;
class FormGrid;
class GoodsBillOverlay;
class QKeyEvent;
class TextEditingController;
class TextEditor;
class GoodsBatch;
class GoodsSku;
class LatticeCell;
class QLabel;
class QTimer;
class QVBoxLayout;

// The windows the form opens over itself; tests put scripted ones in their place.
struct GoodsBillPickers {
    using Json = nlohmann::ordered_json;
    // true confirmed; false or none: nothing chosen.
    std::function<QCoro::Task<std::optional<bool>>(CartGoods *, BM *, Json row)> selectSku;
    std::function<QCoro::Task<std::optional<bool>>(CartGoods *, BM *)> selectColorSize;
    std::function<QCoro::Task<std::optional<BillGoodsItem>>(CartGoods *, GoodsSku *, BM *, std::optional<QString>)>
        selectBatch;
    std::function<QCoro::Task<std::optional<MultiSelectResult>>(BM *)> multiSelect;
    // The serial-number input: the list as it was left when the window closed.
    std::function<QCoro::Task<QStringList>(QStringList list, QStringList inStock, bool stockOut, bool editable)>
        inputSn;
    // The real windows.
    static GoodsBillPickers dialogs();
};

QCoro::Task<QStringList> goodsBillSnInput(QStringList list, QStringList inStock, bool stockOut, bool editable);

// The outside steps of the bill's buttons; tests put scripted ones in their place.
struct GoodsBillActions {
    // The spreadsheet import into one side; true once a sheet was accepted.
    std::function<QCoro::Task<bool>(BM *, QPointer<QObject> screen, bool side,
                                    std::function<void(CartGoods *, GoodsSku *, GoodsBatch *)> onLine)>
        importExcel;
    static GoodsBillActions real();
};

// Holds the keys typed into the form's grids while a picked goods is being put on its row,
// then hands them in order to whatever has the focus once the row is there. The bill forms'
// other picks (a receipt's customer) hold the keys typed while the keyboard has not moved on
// the same way.
class GoodsBillKeyHold : public QObject {
public:
    explicit GoodsBillKeyHold(QObject *parent);
    ~GoodsBillKeyHold() override;
    // The keys typed into scopes wait from now on, a key bound to a shortcut of the form (its
    // save keys) too: it would otherwise run ahead of the keys typed before it. With
    // figuresOnly, what is held is an amount: a character that is none of a figure's lets the
    // keys go at once, where they were typed (another partner is being typed).
    void begin(const QList<QPointer<QWidget>> &scopes, bool figuresOnly = false);
    // The row is in place (or a picker opened): the held keys go on, in order.
    void deliver();
    // The pick failed: the held keys are forgotten.
    void drop();
    // The pick opened its chooser (none: a chooser without a load, the keys go to it now).
    // The held keys wait until it has loaded, then its own keys (arrows, Enter, Esc) go to it
    // in order; what it does not take waits for the line with the keys after its choice.
    void choose(BillSelectSkuForm *chooser);
    // The colour and size matrix opened (none: the keys go on now): the held keys wait until
    // its first cell has the keyboard, then all of them go to it in order; what is typed after
    // its save waits for the line.
    void fill(BillSelectColorSizeForm *matrix);
    // The chooser answered: the keys it left wait for the line (deliver) or go (drop).
    void chosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void replayNext();
    void feedChooser();
    void feedMatrix();
    void setFiltering(bool on);
    // The held keys go now, to where the focus is, and nothing more is held.
    void release();
    // The held keys, in order, to the widget with the focus at each key's moment, while more()
    // says so; false when a key closed the form and this hold with it.
    bool sendHeld(const std::function<bool()> &more);
    // One held key to the widget with the focus, as the keyboard hands it: a save key runs
    // the shortcut it is bound to unless the widget takes the key itself.
    void send(QWidget *to, QKeyEvent *key);
    bool inScope(QWidget *widget) const;
    QList<QPointer<QWidget>> m_scopes;
    std::deque<std::unique_ptr<QKeyEvent>> m_keys;
    // Keys the open chooser does not take: a figure typed ahead for the line.
    std::deque<std::unique_ptr<QKeyEvent>> m_aside;
    QPointer<BillSelectSkuForm> m_chooser;
    QPointer<QWidget> m_chooserRoute;
    QPointer<BillSelectColorSizeForm> m_matrix;
    QPointer<QWidget> m_matrixRoute;
    bool m_filling = false;
    // The matrix has the keys held for it: what is typed to it now is its own.
    bool m_filled = false;
    bool m_figuresOnly = false;
    bool m_choosing = false;
    bool m_holding = false;
    bool m_delivering = false;
    bool m_replaying = false;
    bool m_filtering = false;
};

class GoodsBillForm : public BillFormState, public TabCloseGuard {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    static inline GoodsBillPickers pickers = GoodsBillPickers::dialogs();
    static inline GoodsBillActions actions = GoodsBillActions::real();
    // Goods kept in the recent list.
    static constexpr int kRecentGoodsMax = 50;
    // The unsaved-bill timer's period; a test that kills the program shortens it.
    static inline int lostCacheIntervalMs = 10000;

    // presets: the warehouse, staff, shop, comment, partner address and lines of a new bill.
    explicit GoodsBillForm(BillFormArgs args, LoadBillOptions presets = {}, QWidget *parent = nullptr);
    ~GoodsBillForm() override;

    QCoro::Task<bool> loadBillData(std::optional<qint64> billId, BillType typeId, LoadBillOptions options = {}) override;
    // A new bill with goods lines asks before its tab closes; "放弃" drops its lost-bill record.
    QCoro::Task<bool> mayCloseTab() override;

    // ---- rows ----
    // The rows of one side: every SKU (each batch) of its lines in order, the entry row last
    // while the bill is a draft.
    QList<Json> _getGridList(FormGridController *ctrl, bool expand);
    QList<Json> _buildSkuRowList(const GoodsSku &sku) const;
    // The first row of the SKU (and batch) in grid order, or null.
    LatticeRowPtr findSkuRow(FormGridController *ctrl, const GoodsSku &sku, std::optional<qint64> batchId = {}) const;
    // Where a row of the line goes: after its last row, else above the entry row.
    int lineRowsEnd(FormGridController *ctrl, qint64 autoId) const;
    void _updateSkuRows(FormGridController *ctrl, const GoodsSku &sku);
    void _updateSkuRows(FormGridController *ctrl, const GoodsSku &sku, const Json &lineMap);
    void _updateCartGoodsRow(FormGridController *ctrl, const CartGoods &line);
    // Shows (never hides) the columns the line and SKU need.
    void _refreshGridColumnHideGoods(FormGridController *ctrl, const CartGoods &line, const GoodsSku *sku = nullptr);

    // ---- row operations ----
    QCoro::Task<void> _addSelectGoods(FormGridController *ctrl, BillGoodsData goods);
    QCoro::Task<void> _selectGoodsSku(FormGridController *ctrl, LatticeRowPtr row, qint64 goodsId);
    QCoro::Task<GoodsBatch *> _onSelectBatch(CartGoods *line, LatticeRowPtr row, GoodsSku *sku,
                                             std::optional<QString> format = std::nullopt);
    void _insertNewGoods(const QString &code, FormGridController *ctrl, const QString &name, LatticeRowPtr row,
                         const std::optional<QString> &specName = std::nullopt,
                         const std::optional<QString> &unitName = std::nullopt);
    QCoro::Task<void> _importBill(QList<BillImportData> importList);
    QCoro::Task<void> _openMultiSelectGoods(FormGridController *ctrl);
    void _closeOverlay();

    // ---- cell buttons (each reaches this form: its handlers are what the columns hold) ----
    QCoro::Task<void> openSnInput(int ctrlId, LatticeCell *cell);

    // ---- saving and the bill's buttons ----
    // The row checks of both grids, the questions, then the new goods records.
    QCoro::Task<bool> _desktopCheckData();
    // Draft (0), post (1) or ship (2).
    QCoro::Task<void> saveBill(qint64 status);
    QCoro::Task<void> printLabels();
    QCoro::Task<void> importExcel();
    QCoro::Task<void> rollbackBill();
    QCoro::Task<void> deleteBill();
    QCoro::Task<void> executeOrder();
    QCoro::Task<void> forceEndBill();
    QCoro::Task<void> restoreEndBill();
    bool saving() const { return work().isBusy(slot::save); }

    // ---- seen from outside (tests, the footer) ----
    const QList<BillGoodsData> &recentGoods() const { return _recentGoods; }
    int gridHeight() const { return _gridHeight; }
    // The production bill's handle was dragged down by dy (negative: up).
    void dragGridHandle(int dy);
    FormGridController *focusCtrl() const { return _focusCtrl; }
    QLabel *sideLabel(int ctrlId) const;
    FormGrid *grid(int ctrlId) const;
    QTimer *lostCacheTimer() const { return _lostCacheTimer; }
    // Loads of a bill that have ended (the first one ends the opening).
    int loadsDone() const { return m_loadsDone; }
    // Whether the goods type-ahead is open.
    bool overlayOpen() const { return m_overlayOpen; }

    // ---- keyboard entry (goods_bill_form_edit.cpp) ----
    GoodsBillOverlay *overlay() const;
    const QList<BillGoodsData> &overlayGoods() const { return _overlayGoods; }
    TextEditor *scanField(int ctrlId) const;
    // The line of a grid row; also takes the row's SKU ids and names.
    CartGoods *_findCartGoods(const LatticeRow &row);
    QCoro::Task<void> _addBarCodeGoods(FormGridController *ctrl, BillGoodsData goods);
    // A code handed over by the scan field (the field is already empty).
    QCoro::Task<void> submitScan(FormGridController *ctrl, QString code);
    void _refreshGridColumnHide(FormGridController *ctrl);
    void _updateCustomFromCalcField(FormGridController *ctrl);

Q_SIGNALS:
    // A scan field's adding step ended: the next scan of that field may add.
    void scanTurnEnded();

protected:
    QCoro::Task<void> initData() override;
    QList<QWidget *> billHeaders() override;
    QWidget *billBody(QSize available) override;
    QList<QWidget *> billFooter() override;
    QList<QWidget *> billButton() override;
    QCoro::Task<void> rebuildGrid(FormGridController *ctrl) override;

private:
    bool isSecond(const FormGridController *ctrl) const { return ctrl && ctrl == secondGridCtrl; }
    FormGridController *gridOf(int ctrlId) const { return ctrlId == 1 ? firstGridCtrl : secondGridCtrl; }
    // Builds the grids for the bill's mode now (edit while a draft, else view).
    void buildGrids();
    FormGrid *buildGrid(FormGridController *ctrl, bool second);
    QWidget *sideColumn(int ctrlId);
    void paintSideLabels();
    GoodsBillCellEvents cellEvents();
    bool editMode() const { return bm->status == 0; }
    // Sale and purchase types need their partner first; false after the toast.
    bool checkPartner() const;
    // The focused cell of a grid.
    void onFocusedCell(FormGridController *ctrl, const LatticeGridOnFocusedCellEvent &e);
    void onSubmitted(FormGridController *ctrl, const LatticeGridOnCellSubmittedEvent &e);
    void _showGoodsListOverlay(QPointF offset, const QString &text, FormGridController *ctrl);
    // Handlers of the keyboard entry (cell edits, keys, row menu, deletion, Shift-copy, serial
    // numbers): wired to the grids, filled in with it.
    void onChangeCell(FormGridController *ctrl, const LatticeGridOnChangedEvent &e);
    void onCellSubmit(FormGridController *ctrl, const LatticeGridOnCellSubmittedEvent &e);
    void onOpenRow(FormGridController *ctrl, const LatticeRowPtr &row, LatticeColumn *column);
    QCoro::Task<bool> _onKeyPressGrid(FormGridController *ctrl, LatticeKeyManagerEvent e);
    void _deleteBillRow(FormGridController *ctrl, const LatticeRowPtr &row);
    QList<QWidget *> _rightClickMenus(FormGridController *ctrl, const LatticeRowPtr &row);
    void _copyColsData(FormGridController *ctrl, const LatticeGridOnFocusedCellEvent &e);
    void _onSelectSn(FormGridController *ctrl, const LatticeRowPtr &row);
    QCoro::Task<void> narrowRecentGoods();
    // ---- keyboard entry (goods_bill_form_edit.cpp) ----
    struct EditCell {
        QString field;
        bool calc = false;
        std::optional<QString> format;
    };
    QCoro::Task<void> cellSubmitTask(FormGridController *ctrl, EditCell col, LatticeRowPtr row, QVariant value);
    QCoro::Task<void> submitSearchCell(FormGridController *ctrl, QString field, LatticeRowPtr row);
    void lineRefresh(FormGridController *ctrl, CartGoods *line);
    void _updateSkuQty(LatticeRowPtr row, GoodsSku *sku, double qty, FormGridController *ctrl);
    void _updateUnitName(CartGoods *line, GoodsSku *sku, LatticeRowPtr row, const QString &text,
                         FormGridController *ctrl);
    void _updateSkuName(CartGoods *line, GoodsSku *sku, LatticeRowPtr row, const QString &text,
                        FormGridController *ctrl);
    void _updateBatchCode(const EditCell &col, LatticeRowPtr row, CartGoods *line, GoodsSku *sku,
                          FormGridController *ctrl);
    QCoro::Task<void> _updateProdDate(EditCell col, LatticeRowPtr row, CartGoods *line, GoodsSku *sku,
                                      FormGridController *ctrl);
    void _updateCustomField(const QString &key, const LatticeRow &row, GoodsSku *sku);
    QCoro::Task<void> _updateMultiWarehouse(QString field, FormGridController *ctrl, CartGoods *line, GoodsSku *sku,
                                            QVariant value);
    QCoro::Task<void> openRowTask(FormGridController *ctrl, LatticeRowPtr row, EditCell col);
    QCoro::Task<void> _selectSingleSkuType(CartGoods *line, int dimension, LatticeRowPtr row,
                                           FormGridController *ctrl);
    QCoro::Task<void> confirmDeleteRow(FormGridController *ctrl, LatticeRowPtr row, QString field);
    QCoro::Task<bool> addWarehouseOnEnter(FormGridController *ctrl, LatticeRowPtr row, QString field);
    QCoro::Task<void> selectSnTask(FormGridController *ctrl, LatticeRowPtr row);
    QCoro::Task<void> toggleGift(FormGridController *ctrl, LatticeRowPtr row);
    void toggleReturn(FormGridController *ctrl, LatticeRowPtr row);
    void openRowMenu(FormGridController *ctrl);
    // The row with the goods line's SKU (and batch) written again from the model.
    void rewriteRow(FormGridController *ctrl, const LatticeRowPtr &row, const GoodsSku &sku,
                    const GoodsBatch *batch);
    QWidget *_barcodeScanInputWidget(FormGridController *ctrl, bool second);
    void paintScanField(int ctrlId);
    // The row data of a line that is not in the bill: the entry row.
    Json entryRow(bool expand);
    void insertRowAboveEntry(FormGridController *ctrl, const Json &row);
    void startEditRight(FormGridController *ctrl, const LatticeRowPtr &row);
    void pushRecent(const BillGoodsData &goods);
    // The last write of the lost-bill cache (the tab is closing or the form goes).
    void writeLostCache();
    // Puts the keyboard where a new bill starts.
    void focusFirstField();
    // The keyboard into the first grid: its current cell, else the entry row's code.
    void focusGoodsGrid();
    void lostCacheWriting(bool on) override;
    // A customer (customer on) or a supplier picked in the head.
    QCoro::Task<void> onPartner(TpData tp, bool customer);
    QCoro::Task<void> onWarehouse(WhseData whse);
    QCoro::Task<void> onWarehouseEx(WhseData whse);
    void updateSideRows(FormGridController *ctrl, bool expand);
    // After a save that did not go through: the grids and the footer show the bill as it now
    // stands (a row of a line the bill no longer holds goes, amounts are written again).
    QCoro::Task<void> showBillAfterSave();
    // The whole-bill discount dialog's values.
    void applyBillDiscount(const QVariantMap &values);
    // Checks one grid: false after a failure shown or a question refused.
    QCoro::Task<bool> checkGridRows(FormGridController *ctrl, bool second);

    LoadBillOptions m_presets;
    SkuIdMap _skuIds{{SkuKey::spec, 0}, {SkuKey::size, 0}, {SkuKey::colour, 0}};
    SkuNameMap _skuNames{{SkuKey::spec, QString()}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}};
    QList<BillGoodsData> _overlayGoods;
    const QStringList _copyCols{QStringLiteral("sku_qty"),   QStringLiteral("sku_dual_qty"),
                                QStringLiteral("sku_price"), QStringLiteral("sku_cart_price"),
                                QStringLiteral("sku_total"), QStringLiteral("sku_cart_total"),
                                QStringLiteral("sku_discount"), QStringLiteral("sku_round"),
                                QStringLiteral("comment"),   QStringLiteral("custom1"),
                                QStringLiteral("custom2"),   QStringLiteral("custom3")};
    int _pendingTyping = 0;
    // Keys typed into a grid while a picked goods is being put on its row wait for the row.
    GoodsBillKeyHold *m_keyHold = nullptr;
    GoodsBillKeyHold &keyHold();
    // The scans of each field in the order they were submitted: the next to take and the one
    // whose adding step may run.
    quint64 m_scanTurnNext[2]{};
    quint64 m_scanTurnServing[2]{};
    void endScanTurn(int slot);
    std::vector<LatticeColumnPtr> _goodsCols;
    std::vector<LatticeColumnPtr> _expandCols;
    int _gridHeight = 200;
    QList<BillGoodsData> _recentGoods;
    QTimer *_lostCacheTimer = nullptr;
    FormGridController *_focusCtrl = nullptr;
    struct LastCell {
        std::weak_ptr<LatticeRow> row;
        QString field;
    } _lastCell;

    QPointer<QWidget> m_bodyHost;
    QVBoxLayout *m_bodyLayout = nullptr;
    QPointer<QWidget> m_bodyContent;
    QPointer<FormGrid> m_grid1;
    QPointer<FormGrid> m_grid2;
    QPointer<QWidget> m_secondPanel;
    QPointer<QLabel> m_label1;
    QPointer<QLabel> m_label2;
    std::optional<bool> m_builtEditMode;
    bool m_overlayOpen = false;
    QPointer<GoodsBillOverlay> _overlayEntry;
    Json _overlaySort;
    Json _overlayColumns;
    TextEditingController *_scanCtrl1 = nullptr;
    TextEditingController *_scanCtrl2 = nullptr;
    QPointer<TextEditor> m_scan1;
    QPointer<TextEditor> m_scan2;
    QPointer<QLabel> m_scanLabel1;
    QPointer<QLabel> m_scanLabel2;
    bool m_lostWritten = false;
    int m_loadsDone = 0;
};
