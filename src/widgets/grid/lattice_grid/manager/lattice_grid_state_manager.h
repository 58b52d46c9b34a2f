#pragma once
// The whole state of one grid: its columns, rows and column groups, the current cell and the
// selection, editing, layout and scrolling, filtering and pagination, the configuration and the
// owning form's callbacks. QtCore/QtGui only, so the grid's logic is tested without a window.
//
// Notification rule: every operation that changes what the screen shows ends in one
// notifyListeners() (the changed() signal) when its `notify` argument is on (the default);
// operations that call others pass notify = false to them and notify once at the end.
//
// The operations are grouped as the grid's state parts; each part's operations are defined in
// its own lattice_grid_state_*.cpp file.
#include "widgets/grid/lattice_grid/manager/lattice_grid_callbacks.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_configuration.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_events.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_scroll_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_key_manager_event.h"
#include "widgets/grid/lattice_grid/helper/lattice_select_list.h"
#include "widgets/grid/lattice_grid/model/filtered_list.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "util/screen_work.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QSizeF>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
class LatticeGridKeyManager;
class FilterPopupState;

// The text field of the open cell editor, as the grid sees it: a character typed on the grid
// becomes its text.
class LatticeTextEditingController {
public:
    virtual ~LatticeTextEditingController() = default;
    virtual QString text() const = 0;
    virtual void setText(const QString &text) = 0;
    // Puts back the text and the cell value the editor opened with.
    virtual void restoreText() {}
};

// Shift and Control as last seen by the keyboard handling (the mouse selection reads them).
struct LatticeGridKeyPressed {
    bool shift = false;
    bool ctrl = false;
};

// Everything a grid is made with.
struct LatticeGridSetup {
    std::vector<LatticeColumnPtr> columns;
    std::vector<LatticeRowPtr> rows;
    std::vector<LatticeColumnGroupPtr> columnGroups;
    LatticeGridMode mode = LatticeGridMode::normal;
    LatticeGridConfiguration configuration;
    LatticeGridCallbacks callbacks;
    LatticeGridScrollController *scroll = nullptr; // owned by the screen layer
    QPointer<QObject> gridFocusNode;
    // Header above the column titles (only the filter popup's grid has one).
    std::function<QWidget *(LatticeGridStateManager &)> createHeader;
};

class LatticeGridStateManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 40;
    // Fields of the form grid's built-in columns, which never sort.
    static const QStringList kUnsortableFields;

    explicit LatticeGridStateManager(LatticeGridSetup setup, QObject *parent = nullptr);
    ~LatticeGridStateManager() override;

    // Prepares rows for a grid with these columns: links every cell to its column (adding a
    // missing cell with the kind's default value), formats the values of the kinds that
    // format on load, and numbers the rows from `start` when forced or when the first row has
    // no number. Returns the same rows.
    std::vector<LatticeRowPtr> &initializeRows(const std::vector<LatticeColumnPtr> &columns,
                                               std::vector<LatticeRowPtr> &rows, bool forceApplySortIdx = false,
                                               int start = 0);

    // ===== change notifier =====
    void notifyListeners();
    void notifyListenersOnPostFrame();
    void dispose();
    bool isDisposed() const { return m_disposed; }

    // ===== GridState =====
    const LatticeGridConfiguration &configuration() const { return m_configuration; }
    void setConfiguration(const LatticeGridConfiguration &configuration);
    LatticeGridMode mode() const { return m_mode; }
    void setMode(LatticeGridMode mode) { m_mode = mode; }
    const LatticeGridCallbacks &callbacks() const { return m_callbacks; }
    LatticeGridCallbacks &callbacks() { return m_callbacks; }
    void setOnGetSelectColumnListCallback(decltype(LatticeGridCallbacks::onGetSelectColumnListCallback) cb) {
        m_callbacks.onGetSelectColumnListCallback = std::move(cb);
    }
    void setOnColumnSortCallback(decltype(LatticeGridCallbacks::onColumnSortCallback) cb) {
        m_callbacks.onColumnSortCallback = std::move(cb);
    }
    void setOnColumnTotalCallback(decltype(LatticeGridCallbacks::onColumnTotalCallback) cb) {
        m_callbacks.onColumnTotalCallback = std::move(cb);
    }
    void setOnRowTextColorCallback(decltype(LatticeGridCallbacks::onRowTextColorCallback) cb) {
        m_callbacks.onRowTextColorCallback = std::move(cb);
    }
    void setRefreshGrid(std::function<void()> refresh) { m_refreshGrid = std::move(refresh); }
    void refreshGrid() {
        if (m_refreshGrid)
            m_refreshGrid();
    }
    const std::function<QWidget *(LatticeGridStateManager &)> &createHeader() const { return m_createHeader; }
    QObject *gridFocusNode() const { return m_gridFocusNode; }
    LatticeGridEventManager &eventManager() { return *m_eventManager; }
    // Clears the current cell and the selection, then notifies when asked.
    void resetCurrentState(bool notify = true);
    // A rebuilt grid's configuration: stored, then notify (texts and filters stay).
    void applyConfiguration(const LatticeGridConfiguration &configuration);
    // The picker modes choose the current row (onSelected).
    void handleOnSelected();
    // onSelectedCell with the current row, when there is a current cell and position.
    void handleOnSelectedCell();

    // ===== RowState =====
    // The shown rows (filter and page applied) and, underneath, all rows.
    const FilteredList<LatticeRowPtr> &refRows() const { return m_rows; }
    // Replaces all rows (initialised with every column first).
    void setRefRows(std::vector<LatticeRowPtr> rows);
    // A copy of the shown rows.
    std::vector<LatticeRowPtr> rows() const { return m_rows.toVector(); }
    std::optional<int> currentRowIdx() const;
    LatticeRowPtr currentRow() const;
    // Position of a row among the shown rows, -1 when it is not shown (constant time).
    int rowIdxByKey(LatticeKey rowKey) const;
    // The shown row at an index, null outside the shown rows.
    LatticeRowPtr getRowByIdx(int rowIdx) const;
    void insertRows(int rowIdx, std::vector<LatticeRowPtr> rows, bool notify = true);
    void appendRows(std::vector<LatticeRowPtr> rows, bool notify = true);
    void prependRows(std::vector<LatticeRowPtr> rows, bool notify = true);
    void removeRows(const std::vector<LatticeRowPtr> &rows, bool notify = true);
    void clearRows(bool notify = true);
    // Bumped by every change of the rows or of which are shown (insert, remove, filter, sort).
    quint64 rowsVersion() const { return m_rowsVersion; }
    // Whether every change since `version` (a rowsVersion()) only added rows after the last
    // shown one: the rows shown then are still the first ones, in their order.
    bool rowsOnlyAppendedSince(quint64 version) const { return version >= m_reshapedVersion; }
    // Changes of the rows' values (LatticeFieldIndex::valueWrites), less those made to rows
    // while they were appended.
    quint64 rowValueWrites() const { return m_fieldIndex->valueWrites() - m_appendWrites; }
    // Removes every row, those the filter hides too (a reload replaces them all).
    void clearAllRows(bool notify = true);
    std::vector<LatticeRowPtr> checkedRows() const;
    void setRowChecked(const LatticeRowPtr &row, bool flag, bool notify = true);
    void toggleAllRowChecked(bool flag, bool notify = true);
    // false without shown rows; the shared flag when all shown rows agree; none when mixed.
    std::optional<bool> tristateCheckedRow() const;

    // ===== ColumnState =====
    const FilteredList<LatticeColumnPtr> &refColumns() const { return m_columns; }
    // The visible columns in list order.
    std::vector<LatticeColumnPtr> columns() const { return m_columns.toVector(); }
    std::vector<int> columnIndexes() const;
    // Left frozen first, then unfrozen, then right frozen (each in list order).
    std::vector<int> columnIndexesForShowFrozen() const;
    std::vector<int> columnIndexesByShowFrozen() const;
    // The visible column at a display index, or null.
    LatticeColumnPtr columnAtDisplayIndex(int displayIdx) const;
    // Display index of the visible column with this column's field.
    std::optional<int> columnIndex(const LatticeColumn &column) const;
    LatticeColumnPtr currentColumn() const;
    std::optional<QString> currentColumnField() const;
    std::vector<LatticeColumnPtr> leftFrozenColumns() const;
    std::vector<LatticeColumnPtr> rightFrozenColumns() const;
    std::vector<LatticeColumnPtr> bodyColumns() const;
    double leftFrozenColumnsWidth() const;
    double rightFrozenColumnsWidth() const;
    bool hasSortedColumn() const;
    // Sorting (they do not notify; the caller does).
    void sortAscending(LatticeColumn &column);
    void sortDescending(LatticeColumn &column);
    void sortBySortIdx(LatticeColumn &column);
    // The title tap: none -> descending -> ascending -> natural order; then onSorted, notify.
    void toggleSortColumn(LatticeColumn &column);
    void hideColumn(LatticeColumn &column, bool hide, bool notify = true);
    void updateAfterHideColumn(bool notify = true);
    bool limitHideColumn(const LatticeColumn &column, bool hide, double extraWidth = 0) const;
    void toggleFrozenColumn(LatticeColumn &column, LatticeColumnFrozen side, bool notify = true);
    bool limitToggleFrozenColumn(const LatticeColumn &column, LatticeColumnFrozen side) const;
    void resizeColumn(LatticeColumn &column, double offset);
    bool limitResizeColumn(const LatticeColumn &column, double offset) const;
    void insertColumns(int columnIdx, std::vector<LatticeColumnPtr> columns, bool notify = true);
    void removeColumns(const std::vector<LatticeColumnPtr> &columns, bool notify = true);
    // Drops `column` onto `target` (both visible): takes the target's frozen side and place.
    void moveColumn(LatticeColumn &column, LatticeColumn &target, bool notify = true);
    bool limitMoveColumn(const LatticeColumn &column, const LatticeColumn &target) const;

    // ===== ColumnGroupState =====
    const FilteredList<LatticeColumnGroupPtr> &refColumnGroups() const { return m_columnGroups; }
    void setRefColumnGroups(std::vector<LatticeColumnGroupPtr> groups);
    std::vector<LatticeColumnGroupPtr> columnGroups() const { return m_columnGroups.toVector(); }
    bool hasColumnGroups() const { return m_columnGroups.length() > 0; }
    bool showColumnGroups() const { return m_showColumnGroups && hasColumnGroups(); }
    void removeColumnsInColumnGroup(const std::vector<LatticeColumnPtr> &columns, bool notify = true);

    // ===== ColumnSizingState (fixed: no automatic sizing, normal resizing) =====
    const LatticeGridColumnSizeConfig &columnSizeConfig() const { return m_configuration.columnSize; }
    bool enableColumnsAutoSize() const { return false; }
    bool activatedColumnsAutoSize() const { return m_activatedColumnsAutoSize; }
    void deactivateColumnsAutoSize() { m_activatedColumnsAutoSize = false; }

    // ===== PaginationRowState =====
    bool isPaginated() const { return m_rows.hasRange(); }
    int page() const { return m_page; }
    int pageSize() const { return kPageSize; }
    int totalPage() const;
    void setPage(int page, bool notify = true);
    void resetPage(bool notify = true);

    // ===== CellState =====
    LatticeCell *currentCell() const { return m_currentCell; }
    const std::optional<LatticeGridCellPosition> &currentCellPosition() const { return m_currentCellPosition; }
    void setCurrentCell(LatticeCell *cell, std::optional<int> rowIdx, bool notify = true);
    void setCurrentCellPosition(const std::optional<LatticeGridCellPosition> &position, bool notify = true);
    void updateCurrentCellPosition(bool notify = true);
    void clearCurrentCell(bool notify = true);
    std::optional<LatticeGridCellPosition> cellPositionByCellKey(LatticeKey key) const;
    std::optional<int> columnIdxByCellKeyAndRowIdx(LatticeKey key, int rowIdx) const;
    LatticeCell *firstCell() const;
    bool isInvalidCellPosition(const std::optional<LatticeGridCellPosition> &position) const;
    bool isCurrentCell(const LatticeCell &cell) const { return m_currentCell && m_currentCell->key() == cell.key(); }
    // Whether a one-step move from the position is possible: up and down within the rows;
    // left and right only onto an editable, unfrozen column of that row (a move target).
    bool canMoveCell(const std::optional<LatticeGridCellPosition> &position, LatticeMoveDirection direction) const;
    // False for a missing position.
    bool canNotMoveCell(const std::optional<LatticeGridCellPosition> &position, LatticeMoveDirection direction) const {
        return position && !canMoveCell(position, direction);
    }
    // Whether a value may be written: the cell is editable, the grid is not a picker and the
    // text changes.
    bool canChangeCellValue(const LatticeColumn &column, const QVariant &newValue, const QVariant &oldValue,
                            const LatticeRow &row) const;
    bool canNotChangeCellValue(const LatticeColumn &column, const QVariant &newValue, const QVariant &oldValue,
                               const LatticeRow &row) const {
        return !canChangeCellValue(column, newValue, oldValue, row);
    }
    // A time column keeps its old value unless the new one reads as H:mm or HH:mm.
    QVariant filteredCellValue(const LatticeColumn &column, const QVariant &newValue, const QVariant &oldValue) const;
    // Texts for int and double columns become numbers (0 when they do not parse).
    static QVariant castValueByColumnType(const QVariant &value, const LatticeColumn &column);
    // Whether a pasted field may go into a cell of the column: for a number column, empty or a
    // number by the firm's style (unsigned unless the column takes negatives).
    static bool pastedTextFits(const QString &text, const LatticeColumn &column);

    // ===== SelectingState =====
    LatticeGridSelectingMode selectingMode() const { return m_selectingMode; }
    void setSelectingMode(LatticeGridSelectingMode mode, bool notify = true);
    const std::optional<LatticeGridCellPosition> &currentSelectingPosition() const { return m_currentSelectingPosition; }
    void setCurrentSelectingPosition(const std::optional<LatticeGridCellPosition> &position, bool notify = true);
    void setCurrentSelectingPositionByCellKey(std::optional<LatticeKey> key);
    // Selected rows in their order (a range in view order; toggled rows in click order).
    const std::vector<LatticeRowPtr> &currentSelectingRows() const { return m_selectingRows; }
    void setCurrentSelectingRowsByRange(std::optional<int> from, int to, bool notify = true);
    // Replaces the selected rows (row mode).
    void setCurrentSelectingRows(std::vector<LatticeRowPtr> rows, bool notify = true);
    bool isSelectedRowKey(LatticeKey key) const { return m_selectingRowKeys.contains(key); }
    void clearCurrentSelecting(bool notify = true);
    // Ctrl+A: every cell (cell modes) or every row (row mode).
    void setAllCurrentSelecting();
    // What a copy puts on the clipboard: fields joined by tabs, lines by line feeds.
    QString currentSelectingText() const;
    // Selection queries for painting.
    bool isSelectedCell(const LatticeColumn &column, int rowIdx) const;
    bool isSelectedRow(LatticeKey key) const;
    bool isSelectingInteraction() const;
    // Ctrl-click in row mode: adds or removes the row at that index; notifies.
    void toggleSelectingRow(int rowIdx);

    // ===== EditingState =====
    bool isEditing() const { return m_isEditing; }
    bool autoEditing() const { return false; }
    void setEditing(bool flag, bool notify = true);
    void toggleEditing() { setEditing(!m_isEditing, false); }
    // Writes a value typed in the editor into the cell and reports it (no notification: the
    // editor already shows the text). `offset`: the editor's bottom-left on the screen.
    void changeCellValue(LatticeCell *cell, const QVariant &value, std::optional<QPointF> offset = std::nullopt);
    // Pastes lines of fields at the current cell, over the selection or into the selected
    // rows (repeating the text down and sideways); notifies once.
    void pasteCellValue(const std::vector<QStringList> &lines);
    // The pick list of a select cell: makes the cell current, asks the form for the items and
    // returns what the list shows (none without a list callback).
    QCoro::Task<std::optional<LatticeSelectListView>> loadSelectList(LatticeCell *cell);
    // A pick-list entry was chosen: handed to the form as the submitted value; editing ends.
    void submitSelectItem(const QVariantMap &item);
    // The open editor's text field (registered by the editor, cleared when it closes).
    LatticeTextEditingController *textEditingController() const { return m_textEditingController; }
    void setTextEditingController(LatticeTextEditingController *controller) { m_textEditingController = controller; }
    // A number cell whose edit ends on text that reads as no number (a lone "-") keeps the value
    // it had: the editor puts it back and the refusal is shown. Called before the edit is reported.
    void refuseUnreadableEdit();

    // ===== KeyboardState =====
    LatticeGridKeyManager *keyManager() const { return m_keyManager; }
    void setKeyManager(LatticeGridKeyManager *keyManager) { m_keyManager = keyManager; }
    LatticeGridKeyPressed &keyPressed() { return m_keyPressed; }
    const LatticeGridKeyPressed &keyPressed() const { return m_keyPressed; }
    std::optional<LatticeGridCellPosition> cellPositionToMove(const LatticeGridCellPosition &position,
                                                              LatticeMoveDirection direction) const;
    void moveCurrentCell(LatticeMoveDirection direction, bool force = false, bool notify = true);
    // Enter with "editing and move right": the next move target, else the first editable
    // column of the next row.
    void moveCurrentCellToNext();
    void moveCurrentCellByRowIdx(int rowIdx, LatticeMoveDirection direction);
    void moveCurrentCellToEdgeOfColumns(LatticeMoveDirection direction);
    void moveCurrentCellToEdgeOfRows(LatticeMoveDirection direction);
    void moveSelectingCell(LatticeMoveDirection direction);
    void moveSelectingCellByRowIdx(int rowIdx, LatticeMoveDirection direction);
    void moveSelectingCellToEdgeOfColumns(LatticeMoveDirection direction);
    void moveSelectingCellToEdgeOfRows(LatticeMoveDirection direction);
    // The grid entered by Tab (from the end: by Shift+Tab) without a current cell: the first
    // (last) cell a value is typed into becomes current, a tick when there is none, else the
    // first (last) cell of the row.
    void setCurrentCellOnEntry(bool fromEnd);
    // One step without scrolling or editing checks.
    void setCurrentCellByDirection(LatticeMoveDirection direction);
    // Rows a Page Up or Page Down moves by.
    int pageStep() const;

    // ===== FocusState =====
    bool keepFocus() const { return m_keepFocus; }
    void setKeepFocus(bool flag, bool notify = true);
    // Moves the keyboard focus to the next (or previous) column filter field.
    void nextFocusOfColumnFilter(const LatticeColumn &column, bool reversed);
    // How focus requests reach the screen: given a focus node, it focuses it and answers
    // whether it could. Without one, nothing takes the focus.
    void setFocusRequester(std::function<bool(QObject *)> requester) { m_focusRequester = std::move(requester); }
    bool requestFocus(QObject *node) const { return node && m_focusRequester && m_focusRequester(node); }

    // ===== FilteringRowState =====
    bool hasFilter() const { return m_rows.hasFilter(); }
    const std::vector<LatticeRowPtr> &filterRows() const { return m_filterRows; }
    // Filters the rows; rows added or edited afterwards stay shown until the next filter.
    void setFilter(std::function<bool(const LatticeRowPtr &)> filter, bool notify = true);
    void setFilterRows(const std::vector<LatticeRowPtr> &rows);
    void setFilterWithFilterRows(const std::vector<LatticeRowPtr> &rows, bool notify = true);
    void removeColumnsInFilterRows(const std::vector<LatticeColumnPtr> &columns, bool notify = true);
    std::vector<LatticeRowPtr> filterRowsByField(const QString &field) const;
    bool isFilteredColumn(const LatticeColumn &column) const;
    // Visible columns that take part in filtering.
    std::vector<LatticeColumnPtr> enabledFilterColumns() const;
    // Opens the filter popup (F3, a title's filter icon) for a column or for none.
    void showFilterPopup(QObject *context, const LatticeColumnPtr &column);
    // The popup last opened (it lives until the next one or the grid goes).
    const std::shared_ptr<FilterPopupState> &filterPopup() const { return m_filterPopup; }

    // ===== LayoutState =====
    std::optional<double> maxWidth() const { return m_maxWidth; }
    std::optional<double> maxHeight() const { return m_maxHeight; }
    bool showFrozenColumn() const { return m_showFrozenColumn; }
    bool showColumnFilter() const { return m_showColumnFilter; }
    bool showLoading() const { return m_showLoading; }
    bool lastPage() const { return m_lastPage; }
    // The grid's position in window coordinates: asked of the screen once per layout (the
    // cache is cleared by every layout), the cached value while the screen cannot answer.
    std::optional<QPointF> gridGlobalOffset() const;
    void setGridGlobalOffset(std::optional<QPointF> offset) { m_gridGlobalOffset = offset; }
    void setGridGlobalOffsetProvider(std::function<std::optional<QPointF>()> provider) {
        m_gridGlobalOffsetProvider = std::move(provider);
    }
    bool showHeader() const { return bool(m_createHeader); }
    bool isLTR() const { return m_textDirection == Qt::LeftToRight; }
    bool isRTL() const { return !isLTR(); }
    // The header's laid-out height (none until it has been laid out).
    std::optional<double> measuredHeaderHeight() const { return m_measuredHeaderHeight; }
    void setMeasuredHeaderHeight(std::optional<double> h) { m_measuredHeaderHeight = h; }
    double rightFrozenLeftOffset() const { return m_maxWidth.value_or(0) - rightFrozenColumnsWidth() - 2; }
    // Edges (window coordinates) inside which a dragged column scrolls the body.
    double bodyTopOffset() const;
    double bodyLeftScrollOffset() const { return gridGlobalOffset().value_or(QPointF()).x() + 1 + 10; }
    double bodyRightScrollOffset() const {
        return gridGlobalOffset().value_or(QPointF()).x() + m_maxWidth.value_or(0) - 10;
    }
    double bodyUpScrollOffset() const { return bodyTopOffset() + 10; }
    double bodyDownScrollOffset() const {
        return gridGlobalOffset().value_or(QPointF()).y() + m_maxHeight.value_or(0) - footerHeight() - 10;
    }
    Qt::LayoutDirection textDirection() const { return m_textDirection; }
    void setTextDirection(Qt::LayoutDirection d) { m_textDirection = d; }
    // The grid was given this box by its layout.
    void setLayout(double maxWidth, double maxHeight);
    void setShowLoading(bool flag, bool notify = true);
    void setLastPage(bool flag, bool notify = true);
    void setShowColumnFilter(bool flag, bool notify = true);
    double rowHeight() const { return m_configuration.style.rowHeight; }
    double rowTotalHeight() const { return rowHeight() + 1; }
    double columnHeight() const { return m_configuration.style.columnHeight; }
    double columnGroupHeight() const;
    double columnFilterHeight() const { return m_showColumnFilter ? m_configuration.style.columnFilterHeight : 0; }
    double headerHeight() const { return m_createHeader ? 31 : 0; }
    double footerHeight() const { return m_configuration.showSumFooter ? 31 : 0; }
    double rowsTopOffset() const { return headerHeight() + columnGroupHeight() + columnHeight() + columnFilterHeight(); }
    double rowContainerHeight() const { return m_maxHeight.value_or(0) - rowsTopOffset() - footerHeight(); }
    double columnRowContainerHeight() const { return m_maxHeight.value_or(0) - headerHeight() - footerHeight(); }
    double bodyLeftOffset() const;
    double bodyRightOffset() const;
    double scrollOffsetByFrozenColumn() const;
    bool hasLeftFrozenColumns() const;
    bool hasRightFrozenColumns() const;
    bool enoughFrozenColumnsWidth(double width) const;
    bool shouldShowFrozenColumns(double width) const;
    void resetShowFrozenColumn();
    // Lays the columns out again (updateVisibilityLayout with notify), then resizingChanged().
    void notifyResizingListeners();

    // ===== VisibilityLayoutState =====
    // Gives every visible column its start inside its block (left frozen, body, right frozen).
    void updateVisibilityLayout(bool notify = false);

    // ===== ScrollState (the parts the row and column operations use) =====
    LatticeGridScrollController *scroll() const { return m_scroll; }
    void setScroll(LatticeGridScrollController *scroll) { m_scroll = scroll; }
    void scrollByDirection(LatticeMoveDirection direction, double offset);
    bool isHorizontalOverScrolled() const;
    double correctHorizontalOffset() const;
    void updateScrollViewport();
    // At the end of the current pass of the event loop, glides an over-scrolled horizontal
    // offset back into range.
    void updateCorrectScrollOffset();
    // Scrolls so that the row (column) next to the index in that direction is fully shown.
    void moveScrollByRow(LatticeMoveDirection direction, int rowIdx);
    void moveScrollByColumn(LatticeMoveDirection direction, std::optional<int> columnIdx);
    // Frozen columns do not scroll while they are shown.
    bool canHorizontalCellScrollByDirection(const LatticeColumn &column) const;
    // Whether a pointer at that window position lies in the edge zone of the direction.
    bool needMovingScroll(QPointF offset, LatticeMoveDirection direction) const;
    // A window position as seen from the grid's leading edge (mirrored right to left).
    QPointF toDirectionalOffset(QPointF offset) const;
    QPointF directionalScrollEdgeOffset() const;

Q_SIGNALS:
    // One per operation that changes what the grid shows.
    void changed();
    // Column widths or start positions changed (lay the rows out again).
    void resizingChanged();

private:
    void initStateManager(LatticeGridSetup &setup);
    // Links, formats and (optionally) numbers rows, without touching the grid's lists.
    void prepareRows(const std::vector<LatticeColumnPtr> &columns, std::vector<LatticeRowPtr> &rows,
                     std::optional<int> numberFrom);
    void linkColumnsToIndex();
    void placeRows(int rowIdx, std::vector<LatticeRowPtr> &rows);
    void sortRowsBy(LatticeColumn &column, bool descending);
    void setGroupToColumn();
    bool limitFrozenColumn(LatticeColumnFrozen side, double width) const;
    void fillCellsInRows(const std::vector<LatticeColumnPtr> &columns);
    void rowsChanged() {
        m_rowIndexDirty = true;
        m_reshapedVersion = ++m_rowsVersion;
    }
    int pageOffset() const { return m_page > 1 ? (m_page - 1) * kPageSize : 0; }
    void setSelectingRowsInternal(std::vector<LatticeRowPtr> rows);
    bool isMoveTarget(const LatticeColumn &column, int rowIdx) const;
    std::optional<int> moveTargetIndex(int fromDisplayIdx, int rowIdx, LatticeMoveDirection direction) const;
    void setFirstCellAsCurrent();
    QString fieldText(const LatticeColumn &column, const LatticeCell *cell, bool withFormatter) const;
    void pasteCellValueInOrder(const std::vector<QStringList> &lines, const std::vector<int> &rowIdxs, int fromColumn,
                               int toColumn);

    // notifier
    bool m_disposed = false;
    // grid
    LatticeGridConfiguration m_configuration;
    LatticeGridMode m_mode = LatticeGridMode::normal;
    LatticeGridCallbacks m_callbacks;
    std::function<void()> m_refreshGrid;
    std::function<QWidget *(LatticeGridStateManager &)> m_createHeader;
    QPointer<QObject> m_gridFocusNode;
    LatticeGridEventManager *m_eventManager = nullptr;
    // rows and columns
    LatticeFieldIndexPtr m_fieldIndex;
    FilteredList<LatticeColumnPtr> m_columns;
    FilteredList<LatticeRowPtr> m_rows;
    FilteredList<LatticeColumnGroupPtr> m_columnGroups;
    bool m_showColumnGroups = false;
    mutable QHash<LatticeKey, int> m_rowIndex; // row key -> shown position
    mutable bool m_rowIndexDirty = true;
    quint64 m_rowsVersion = 0;
    quint64 m_reshapedVersion = 0; // the last change that was not rows added at the end
    quint64 m_appendWrites = 0;
    bool m_activatedColumnsAutoSize = false;
    // pagination
    int m_page = 1;
    FilteredListRangePtr m_range;
    // cell, selection, editing
    LatticeCell *m_currentCell = nullptr;
    LatticeRowPtr m_currentCellRow; // keeps the current cell's row alive
    std::optional<LatticeGridCellPosition> m_currentCellPosition;
    LatticeGridSelectingMode m_selectingMode = LatticeGridSelectingMode::cell;
    std::optional<LatticeGridCellPosition> m_currentSelectingPosition;
    std::vector<LatticeRowPtr> m_selectingRows;
    QSet<LatticeKey> m_selectingRowKeys;
    bool m_isEditing = false;
    LatticeTextEditingController *m_textEditingController = nullptr;
    // keyboard and focus
    LatticeGridKeyManager *m_keyManager = nullptr;
    LatticeGridKeyPressed m_keyPressed;
    bool m_keepFocus = false;
    std::function<bool(QObject *)> m_focusRequester;
    // filtering
    std::vector<LatticeRowPtr> m_filterRows;
    std::shared_ptr<FilterPopupState> m_filterPopup;
    // layout and scrolling
    std::optional<double> m_maxWidth;
    std::optional<double> m_maxHeight;
    bool m_showFrozenColumn = false;
    bool m_showColumnFilter = false;
    bool m_showLoading = false;
    bool m_lastPage = false;
    mutable std::optional<QPointF> m_gridGlobalOffset;
    std::function<std::optional<QPointF>()> m_gridGlobalOffsetProvider;
    std::optional<double> m_measuredHeaderHeight;
    Qt::LayoutDirection m_textDirection = Qt::LeftToRight;
    LatticeGridScrollController *m_scroll = nullptr;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
