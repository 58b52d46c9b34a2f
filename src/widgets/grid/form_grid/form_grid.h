#pragma once
// The grid every desktop list, bill form and report places: the data grid with the built-in
// action columns (row number with the column-configuration button, check box, move-to-top,
// delete, modify), one fixed look, paged loading through the form's loader as the user
// scrolls to the end, the stored widths, order and remembered sort, and the routing of the
// grid's events to the form. The form works through its FormGridController.
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "util/screen_work.h"

#include <QPointer>
#include <QWidget>

class LatticeGrid;

enum class ActionColumn { number, check, top, del, modify };

struct FormGridParams {
    std::vector<LatticeColumnPtr> columns;
    std::vector<LatticeColumnGroupPtr> columnGroups;
    FormGridController *controller = nullptr; // required
    FormGridLoader loadGridData;              // required
    int pageSize = 50;                        // 0: the grid never pages
    QString saveConfigKey;
    QList<ActionColumn> actionColumns;
    LatticeGridMode mode = LatticeGridMode::select;
    bool showSumFooter = false;
    // A grid that edits a record by its submitted cells: a paste reaches it as typed cells do.
    bool pasteSubmitsCells = false;
    std::optional<LatticeTextStyle> cellTextStyle;
    std::optional<QString> sumLabel; // none: "合计："
    QWidget *noRowsWidget = nullptr;
    QWidget *bottomWidget = nullptr;
    std::function<void(const LatticeGridOnLoadedEvent &)> onLoaded;
    std::function<void(const LatticeRowPtr &, int rowIdx, LatticeColumn *)> onOpenRow;
    std::function<void(const LatticeRowPtr &, int rowIdx)> onRowDoubleTap;
    std::function<void(const LatticeRowPtr &, int rowIdx)> onModifyRow;
    std::function<void(const LatticeRowPtr &)> onDeleteRow;
    std::function<void(const LatticeGridOnCellTapEvent &)> onCellTap;
    std::function<void(const LatticeGridOnChangedEvent &)> onChanged;
    std::function<void(const LatticeGridOnRowCheckedEvent &)> onRowChecked;
    std::function<void(const LatticeGridOnCellSubmittedEvent &)> onCellSubmitted;
    std::function<void(const LatticeGridOnSelectedCellEvent &)> onSelectedCell;
    std::function<void(const LatticeGridOnFocusedCellEvent &)> onFocusedCell;
    std::function<QCoro::Task<bool>(const LatticeKeyManagerEvent &)> onKeyPressed;
    std::function<void()> onAddRow;
    std::function<QColor(const LatticeRowColorContext &)> rowColorCallback;
    std::function<std::optional<LatticeTextStyle>(const LatticeRow &)> onRowTextColorCallback;
    std::function<double(const LatticeColumn &)> onColumnTotalCallback;
    std::function<QCoro::Task<QList<QVariantMap>>(LatticeColumn *)> onGetSelectColumnListCallback;
    FormGridMenuBuilder rightMenuBuilder;
    std::function<QCoro::Task<void>()> beforeReload;
    std::function<void()> afterReload;
    std::function<void(const std::vector<LatticeRowPtr> &)> onRowsLoaded;
    std::function<void()> onConfigSaved;
};

class FormGrid : public QWidget {
    Q_OBJECT
public:
    explicit FormGrid(FormGridParams params, QWidget *parent = nullptr);
    ~FormGrid() override;

    LatticeGrid *grid() const { return m_grid; }
    FormGridController *controller() const { return m_controller; }
    // A rebuilt form with another mode: the grid takes it without reloading.
    void setMode(LatticeGridMode mode);
    // The grid configuration the form grid gives its grid.
    static LatticeGridConfiguration configuration(bool showSumFooter, std::optional<LatticeTextStyle> cellTextStyle);
    // Adds the requested action columns at the front, each once.
    static void insertActionColumns(std::vector<LatticeColumnPtr> &columns, const QList<ActionColumn> &kinds);

    // The column-configuration button's action (result of the dialog handled as the button does).
    QCoro::Task<void> configColumns();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    QCoro::Task<void> onGridLoaded(LatticeGridOnLoadedEvent event);
    void listenScroll();
    void placeBottomWidget();

    FormGridParams m_p;
    QPointer<FormGridController> m_controller;
    LatticeGrid *m_grid = nullptr;
    QPointer<QWidget> m_bottom;
    QMetaObject::Connection m_scrollListener;
    ScreenWork m_work; // its end drops every answer still on the way
    ScreenWork &work() { return m_work; }
};
