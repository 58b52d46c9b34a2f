#pragma once
// The handle through which a desktop form drives its form grid: page loading through the
// form's loader, rows built from data maps (numbered, formula cells filled), row operations,
// the column layout each user stores per grid, the export table and the right-click menu.
//
//     auto *controller = new FormGridController(this);
//     FormGridParams p;
//     p.controller = controller;
//     p.saveConfigKey = QStringLiteral("unit_list_form");
//     p.loadGridData = [](int page, int size, auto sortField, auto asc) -> QCoro::Task<QList<Json>> {...};
//     auto *grid = new FormGrid(std::move(p), this);
//
// Stored layout under the key K (preferences): K holds the layout object (one entry per
// configured column by field, "lock_sort_field", "lock_sort_field_sort" and
// K + "_append_calc_columns"); K + "_sort" holds the column order as positions in the
// columns of the form ("0,1,4,2,3"); K + "_sort_fields" holds the same order by field, so
// that columns a form gains or loses later never shift the others.
#include "util/screen_work.h"
#include "model/sheet/excel_model.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <nlohmann/json.hpp>

class QWidget;

namespace FormGridFields {
inline const QString rowNumber = QStringLiteral("grid_form_column_row_number");
inline const QString check = QStringLiteral("grid_form_column_check");
inline const QString top = QStringLiteral("grid_form_column_top");
inline const QString del = QStringLiteral("grid_form_column_del");
inline const QString modify = QStringLiteral("grid_form_column_modify");
} // namespace FormGridFields

// A page of records, each a map keyed by column field. A failed fetch returns an empty list.
using FormGridLoader = std::function<QCoro::Task<QList<nlohmann::ordered_json>>(
    int page, int pageSize, std::optional<QString> sortField, std::optional<bool> ascending)>;
// Extra entries of the right-click menu for a row.
using FormGridMenuBuilder = std::function<QList<QWidget *>(const LatticeRowPtr &row)>;

struct FormGridInitParams {
    std::function<void(const std::vector<LatticeRowPtr> &)> onRowsLoaded;
    std::function<void()> afterReload;
    std::function<QCoro::Task<void>()> beforeReload;
    QPointer<QWidget> context;
    FormGridLoader loader;
    int pageSize = 50;
    FormGridMenuBuilder rightMenuBuilder;
    QString saveConfigKey;
    LatticeGridStateManager *stateManager = nullptr;
};

// The map of a row: field -> cell value, hidden data columns included.
nlohmann::ordered_json gridRowMap(const LatticeRow &row);

class FormGridController : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    explicit FormGridController(QObject *parent = nullptr);

    // ---- set-up ----
    // Reads the stored layout under the key and applies it to the form's columns: titles,
    // visibility, print flags, widths, frozen side, alignment, totals, decimals, formulas,
    // the added calculated columns and the column order. The form grid calls it with its
    // columns before its grid exists; returns the columns in the order to show.
    std::vector<LatticeColumnPtr> buildConfigData(const QString &key, std::vector<LatticeColumnPtr> columns);
    // When the grid has been built (before the first page load).
    void init(FormGridInitParams params);
    bool initialized() const { return m_initialized; }
    LatticeGridStateManager *stateManager() const { return m_state; }

    // ---- state ----
    // All columns of the grid in list order (hidden ones included).
    std::vector<LatticeColumnPtr> columns() const;
    const std::vector<LatticeColumnPtr> &initialColumns() const { return m_initialColumns; }
    void setInitialColumns(std::vector<LatticeColumnPtr> columns) { m_initialColumns = std::move(columns); }
    Json &configData() { return m_configData; }
    const QString &saveConfigKey() const { return m_saveConfigKey; }
    int page() const { return m_page; }
    int pageSize() const { return m_pageSize; }
    bool isLastPage() const { return m_isLastPage; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &sortField() const { return m_sortField; }
    const std::optional<int> &sortIndex() const { return m_sortIndex; }
    // The shown rows in display order.
    std::vector<LatticeRowPtr> rows() const;

    // ---- loading and rows ----
    // Loads a page: with reset page 1 again (the rows are cleared); else the next page. One
    // load at a time, the awaited sum loader included: a reload asked for meanwhile runs when
    // the load ends (only the latest), and the older load's rows are dropped; a next page
    // asked for meanwhile is dropped.
    QCoro::Task<void> buildGridData(bool reset = true, std::optional<QString> sortField = std::nullopt,
                                    std::optional<LatticeColumnSort> sort = std::nullopt);
    // Counts the reloads from page 1; a sum answer of an older one is out of date.
    // Runs a sum load and applies its answer only when no reload started meanwhile.
    QCoro::Task<void> loadSums(std::function<QCoro::Task<Json>()> load, std::function<void(const Json &)> apply);
    LatticeRowPtr buildRow(const Json &map, int number) const;
    std::vector<LatticeRowPtr> buildRows(const QList<Json> &maps) const;
    LatticeRowPtr buildEmptyRow(const Json &values) const;
    std::vector<LatticeRowPtr> insertRows(const QList<Json> &maps, int index = 0);
    void appendRows(const QList<Json> &maps);
    // Writes the values present in the map (none clears a cell), renumbers the row and
    // computes its formula cells; the current row without one.
    void updateRow(const Json &values, LatticeRowPtr row = nullptr);
    void deleteRow(const std::vector<LatticeRowPtr> &rows);
    void clearSelected();
    void showOrHideColumn(const QString &field, bool show);
    void appendColumns(std::vector<LatticeColumnPtr> columns);
    void setFocus(std::optional<int> columnIndex = std::nullopt);
    void setFocusCell(const QString &field, const LatticeRowPtr &row);
    void forceCurrentCellSubmit();
    QVariant getCalcColumnValue(const LatticeColumn &column, const LatticeRow &row) const;
    // Computes again the row's formula cells that use the field (after an edit).
    void refreshFormulaCells(LatticeRow &row, const QString &field);
    // Makes the cell of row i current, moving the selection there and scrolling it into view.
    void moveToCell(LatticeCell *cell, int rowIdx);
    // One row at the end: the next number and the given values.
    void appendEmptyRow(const Json &values);

    // ---- export ----
    // The header row, one row per shown row and the sum row when the grid shows its footer;
    // empty (after telling the user) when there is nothing to export or the user declines a
    // partial export.
    QCoro::Task<QList<ExcelModel::Row>> buildDataRows();
    // Whether there is something to export and the user takes a partial one (told otherwise).
    QCoro::Task<bool> confirmExport();
    // The export table of the rows shown now (no questions asked).
    QList<ExcelModel::Row> dataRows() const;
    // The same rows as a feed the writer draws from a block at a time (the export's own), then
    // the rows of `after`; the rows and columns are those shown now. Empty with no grid.
    ExcelRowFeed exportFeed(QList<ExcelModel::Row> after = {}) const;
    QCoro::Task<void> exportExcel(QString title, bool uuid = true);

    // ---- configuration and the stored layout ----
    // Opens the column configuration dialog: 1 saved, 2 layout reset, 0 closed.
    QCoro::Task<int> configGridColumnData(bool onlyPrintConfig = false);
    void saveConfig();
    // The grid's events that write the layout.
    void onColumnResized(LatticeColumn &column);
    void onColumnsMoved();
    void onSorted(LatticeColumn &column);
    // "隐藏列" of the menu for the current cell's column.
    void hideCurrentColumn();
    // "恢复初始设置" was confirmed: the stored layout is gone and, until the form opens again or
    // a layout is saved, later resizes, moves and hides write from the form's own layout.
    void layoutReset();
    // A layout entry of the six keys every entry has.
    static Json columnEntry(const LatticeColumn &column);
    // The nine-key entry (the configuration dialog's), with "field" for added calculated columns.
    static Json fullColumnEntry(const LatticeColumn &column, bool withField = false);

    // ---- right-click menu ----
    void onRightClickGrid(const LatticeGridOnRowSecondaryTapEvent &event);
    // The entries the menu shows now (in order), for the row clicked (none for the empty area).
    QStringList menuTitles() const;

Q_SIGNALS:
    // The layout was saved in the configuration dialog and the rows reloaded: rebuild.
    void gridRebuildRequested();

private:
    void addDataColumns(const Json &firstMap);
    void renumberFrom(int index);
    void fillFormulaCells(LatticeRow &row) const;
    void writeOrder();
    // The entry to write for a column that has none yet: from its state now, or after a reset
    // from the form's own column.
    Json freshEntry(const LatticeColumn &column) const;
    QList<QWidget *> buildMenu(QWidget *context, const LatticeRowPtr &row);
    QCoro::Task<void> runConfigFromMenu();
    QCoro::Task<void> toggleFilterRow();

    // Owned by the grid: forgotten when the grid goes, so a load that resumes later finds none.
    QPointer<LatticeGridStateManager> m_state;
    std::vector<LatticeColumnPtr> m_initialColumns;
    // The six-key entries of the form's own columns, before a stored layout changed them.
    QHash<QString, Json> m_formEntries;
    bool m_layoutReset = false;
    std::vector<LatticeColumnPtr> m_pendingColumns; // before init
    Json m_configData = Json::object();
    QString m_saveConfigKey;
    FormGridLoader m_loader;
    QPointer<QWidget> m_context;
    FormGridMenuBuilder m_rightMenuBuilder;
    std::function<QCoro::Task<void>()> m_beforeReload;
    std::function<void()> m_afterReload;
    std::function<void(const std::vector<LatticeRowPtr> &)> m_onRowsLoaded;
    int m_page = 1;
    int m_pageSize = 50;
    bool m_isLastPage = false;
    bool m_isLoading = false;
    bool m_dataColumnsAdded = false;
    bool m_initialized = false;
    std::optional<QString> m_sortField;
    std::optional<int> m_sortIndex;
    LatticeRowPtr m_menuRow;
    struct PendingReload {
        std::optional<QString> sortField;
        std::optional<LatticeColumnSort> sort;
        bool withSums = false; // a reload that is not only a header sort asks the sums again
    };
    std::optional<PendingReload> m_pendingReload;
    ScreenWork m_work;
    ScreenWork &work() { return m_work; }
    QCoro::Task<void> runPendingReload();
};
