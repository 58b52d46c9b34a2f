#include "widgets/grid/form_grid/form_grid.h"

#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/grid/lattice_grid/widgets/lattice_grid_scroll_holder.h"

#include <QResizeEvent>

namespace {

LatticeColumnPtr actionColumn(ActionColumn kind) {
    LatticeColumnOptions o;
    o.sys = true;
    o.print = false;
    o.frozen = LatticeColumnFrozen::start;
    o.enableColumnDrag = false;
    o.enableEditingMode = false;
    o.enableSorting = false;
    o.enableFilterMenuItem = false;
    o.enableDropToResize = false;
    o.width = 40;
    o.cellPadding = QMarginsF();
    auto iconCell = [](int icon, double size) {
        return [icon, size](const LatticeRenderContext &) -> QWidget * {
            return new ExIcon(icon, std::nullopt, size);
        };
    };
    switch (kind) {
    case ActionColumn::check:
        o.width = 35;
        o.enableRowChecked = true;
        o.titlePadding = QMarginsF();
        return LatticeColumn::create(FormGridFields::check, QString(), LatticeColumnType::dynamic(), o);
    case ActionColumn::top:
        o.titleTextAlign = LatticeColumnTextAlign::center;
        o.renderer = iconCell(0xE678, 18);
        return LatticeColumn::create(FormGridFields::top, tt(QStringLiteral("顶")), LatticeColumnType::dynamic(), o);
    case ActionColumn::del:
        o.titleTextAlign = LatticeColumnTextAlign::center;
        o.renderer = iconCell(0xE771, 16);
        return LatticeColumn::create(FormGridFields::del, tt(QStringLiteral("删")), LatticeColumnType::dynamic(), o);
    case ActionColumn::modify:
        o.titleTextAlign = LatticeColumnTextAlign::center;
        o.renderer = iconCell(0xE605, 16);
        return LatticeColumn::create(FormGridFields::modify, tt(QStringLiteral("改")), LatticeColumnType::dynamic(), o);
    case ActionColumn::number:
        break;
    }
    o.textAlign = o.titleTextAlign = LatticeColumnTextAlign::center;
    o.cellPadding = QMarginsF(2, 2, 2, 2);
    o.enableRowChecked = false;
    return LatticeColumn::create(FormGridFields::rowNumber, QString(), LatticeColumnType::intType(false), o);
}

QString fieldOf(ActionColumn kind) {
    switch (kind) {
    case ActionColumn::check:
        return FormGridFields::check;
    case ActionColumn::top:
        return FormGridFields::top;
    case ActionColumn::del:
        return FormGridFields::del;
    case ActionColumn::modify:
        return FormGridFields::modify;
    case ActionColumn::number:
        break;
    }
    return FormGridFields::rowNumber;
}

} // namespace

void FormGrid::insertActionColumns(std::vector<LatticeColumnPtr> &columns, const QList<ActionColumn> &kinds) {
    for (ActionColumn kind : {ActionColumn::check, ActionColumn::top, ActionColumn::del, ActionColumn::modify,
                              ActionColumn::number}) {
        if (!kinds.contains(kind))
            continue;
        const QString field = fieldOf(kind);
        if (std::any_of(columns.begin(), columns.end(), [&](const auto &c) { return c->field == field; }))
            continue;
        columns.insert(columns.begin(), actionColumn(kind));
    }
}

LatticeGridConfiguration FormGrid::configuration(bool showSumFooter, std::optional<LatticeTextStyle> cellTextStyle) {
    LatticeGridConfiguration c;
    c.enterKeyAction = LatticeGridEnterKeyAction::editingAndMoveRight;
    const double scale = SpUtil::getDouble(QStringLiteral("fontScaleFactor"), 1.0);
    auto &s = c.style;
    s.rowHeight = 30 * scale;
    s.columnHeight = 30 * scale;
    s.columnFilterHeight = 30 * scale;
    s.iconSize = 13 * scale;
    s.gridBorderRadius = 5;
    QFont title = s.columnTextStyle.font;
    title.setPointSizeF(13 * 0.75 * scale);
    s.columnTextStyle.font = title;
    if (cellTextStyle) {
        s.cellTextStyle = *cellTextStyle;
    } else {
        QFont cell = s.cellTextStyle.font;
        cell.setPointSizeF(13 * 0.75 * scale);
        s.cellTextStyle.font = cell;
    }
    c.scrollbar = {true, 7, 7, 10, 4};
    c.showSumFooter = showSumFooter;
    auto &t = c.localeText;
    t.unfreezeColumn = QStringLiteral("解冻列");
    t.freezeColumnToStart = QStringLiteral("冻结列至起点");
    t.freezeColumnToEnd = QStringLiteral("冻结列至终点");
    t.autoFitColumn = QStringLiteral("自动列宽");
    t.hideColumn = QStringLiteral("隐藏列");
    t.setColumns = QStringLiteral("设置列");
    t.setFilter = QStringLiteral("设置过滤器");
    t.resetFilter = QStringLiteral("重置过滤器");
    t.setColumnsTitle = QStringLiteral("列标题");
    t.filterColumn = QStringLiteral("列");
    t.filterType = QStringLiteral("类型");
    t.filterValue = QStringLiteral("值");
    t.filterAllColumns = QStringLiteral("全部列");
    t.filterContains = QStringLiteral("包含");
    t.filterEquals = QStringLiteral("等于");
    t.filterStartsWith = QStringLiteral("开始于");
    t.filterEndsWith = QStringLiteral("结束于");
    t.filterGreaterThan = QStringLiteral("大于");
    t.filterGreaterThanOrEqualTo = QStringLiteral("大于等于");
    t.filterLessThan = QStringLiteral("小于");
    t.filterLessThanOrEqualTo = QStringLiteral("小于等于");
    t.weekdays = QStringList{QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                             QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
    t.hour = QStringLiteral("时");
    t.minute = QStringLiteral("分");
    t.loadingText = QStringLiteral("加载中");
    // The texts pass through the translation like every fixed text of the grid.
    for (QString *text : {&t.unfreezeColumn, &t.freezeColumnToStart, &t.freezeColumnToEnd, &t.autoFitColumn,
                          &t.hideColumn, &t.setColumns, &t.setFilter, &t.resetFilter, &t.setColumnsTitle,
                          &t.filterColumn, &t.filterType, &t.filterValue, &t.filterAllColumns, &t.filterContains,
                          &t.filterEquals, &t.filterStartsWith, &t.filterEndsWith, &t.filterGreaterThan,
                          &t.filterGreaterThanOrEqualTo, &t.filterLessThan, &t.filterLessThanOrEqualTo, &t.hour,
                          &t.minute, &t.loadingText})
        *text = tt(*text);
    for (QString &d : t.weekdays)
        d = tt(d);
    return c;
}

FormGrid::FormGrid(FormGridParams params, QWidget *parent)
    : QWidget(parent), m_p(std::move(params)), m_controller(m_p.controller) {
    insertActionColumns(m_p.columns, m_p.actionColumns);
    // The row-number title is the column-configuration button.
    for (const auto &c : m_p.columns) {
        if (c->field != FormGridFields::rowNumber)
            continue;
        const ScreenWork::Ticket self = work().alive();
        c->titleWidget = [self, this](const LatticeColumn &) -> QWidget * {
            ExIconButtonParams b;
            b.icon = 0xE688;
            b.iconSize = 18;
            b.tooltip = tt(QStringLiteral("列配置"));
            b.onPressed = [self, this] {
                if (self)
                    this->configColumns();
            };
            return new ExIconButton(b);
        };
    }
    std::vector<LatticeColumnPtr> ordered =
        m_controller ? m_controller->buildConfigData(m_p.saveConfigKey, m_p.columns) : m_p.columns;

    LatticeGridParams gp;
    gp.setup.columns = std::move(ordered);
    gp.setup.columnGroups = m_p.columnGroups;
    gp.setup.mode = m_p.mode;
    gp.setup.configuration = configuration(m_p.showSumFooter, m_p.cellTextStyle);
    gp.setup.configuration.pasteSubmitsCells = m_p.pasteSubmitsCells;
    gp.noRowsWidget = m_p.noRowsWidget;
    gp.sumLabel = m_p.sumLabel.value_or(tt(QStringLiteral("合计：")));
    auto &cb = gp.setup.callbacks;
    const ScreenWork::Ticket self = work().alive();
    // An edited operand changes the formula cells of its row at once.
    cb.onChanged = [self, this](const LatticeGridOnChangedEvent &e) {
        if (!self)
            return;
        if (this->m_controller && e.row && e.column)
            this->m_controller->refreshFormulaCells(*e.row, e.column->field);
        if (this->m_p.onChanged)
            this->m_p.onChanged(e);
    };
    cb.onRowChecked = m_p.onRowChecked;
    cb.onCellSubmitted = m_p.onCellSubmitted;
    cb.onSelectedCell = m_p.onSelectedCell;
    cb.onFocusedCell = m_p.onFocusedCell;
    cb.onKeyPressed = m_p.onKeyPressed;
    cb.onAddRow = m_p.onAddRow;
    cb.rowColorCallback = m_p.rowColorCallback;
    cb.onRowTextColorCallback = m_p.onRowTextColorCallback;
    cb.onColumnTotalCallback = m_p.onColumnTotalCallback;
    cb.onGetSelectColumnListCallback = m_p.onGetSelectColumnListCallback;
    cb.onSorted = [self, this](const LatticeGridOnSortedEvent &e) {
        if (self && this->m_controller && e.column)
            this->m_controller->onSorted(*e.column);
    };
    cb.onColumnSortCallback = [self, this](LatticeColumn *column, LatticeColumnSort sort) {
        if (self && this->m_controller && column)
            this->m_controller->buildGridData(true, column->field, sort);
    };
    cb.onRowSecondaryTap = [self, this](const LatticeGridOnRowSecondaryTapEvent &e) {
        if (self && this->m_controller)
            this->m_controller->onRightClickGrid(e);
    };
    cb.onColumnResized = [self, this](LatticeColumn *column) {
        if (self && this->m_controller && column)
            this->m_controller->onColumnResized(*column);
    };
    cb.onColumnsMoved = [self, this](LatticeColumn *, LatticeColumn *) {
        if (self && this->m_controller)
            this->m_controller->onColumnsMoved();
    };
    cb.onRowDoubleTap = [self, this](const LatticeGridOnRowDoubleTapEvent &e) {
        if (!self || !e.row || !e.cell || !this->m_grid)
            return;
        LatticeColumn *column = e.cell->column();
        if (!column || column->sys)
            return;
        const int idx = this->m_grid->stateManager().rowIdxByKey(e.row->key());
        if (this->m_p.onRowDoubleTap)
            this->m_p.onRowDoubleTap(e.row, idx);
        else if (this->m_p.onOpenRow)
            this->m_p.onOpenRow(e.row, idx, column);
    };
    cb.onCellTap = [self, this](const LatticeGridOnCellTapEvent &e) {
        if (!self || !this->m_grid)
            return;
        auto &state = this->m_grid->stateManager();
        LatticeColumn *column = e.cell ? e.cell->column() : nullptr;
        LatticeRowPtr row = state.getRowByIdx(e.rowIdx);
        if (column && row && column->field == FormGridFields::del) {
            if (this->m_p.onDeleteRow)
                this->m_p.onDeleteRow(row);
        } else if (column && row && column->field == FormGridFields::modify) {
            // The tap comes before the grid moves its current cell: the tapped row is the
            // tap's own (a first tap has no current cell yet, a later one the old row's).
            const int idx = e.rowIdx;
            if (this->m_p.onModifyRow)
                this->m_p.onModifyRow(row, idx);
            else if (this->m_p.onOpenRow)
                this->m_p.onOpenRow(row, idx, state.currentCell() ? state.currentCell()->column() : column);
        }
        if (self && this->m_p.onCellTap)
            this->m_p.onCellTap(e);
    };
    gp.onLoaded = [self, this](const LatticeGridOnLoadedEvent &e) {
        if (self)
            this->onGridLoaded(e);
    };
    m_grid = new LatticeGrid(std::move(gp), this);
    m_grid->setGeometry(rect());
    if (m_p.bottomWidget) {
        m_bottom = m_p.bottomWidget;
        m_bottom->setParent(this);
        m_bottom->raise();
        placeBottomWidget();
    }
}

FormGrid::~FormGrid() {
    if (m_scrollListener)
        disconnect(m_scrollListener);
}

void FormGrid::setMode(LatticeGridMode mode) {
    if (m_grid && m_controller && m_controller->initialized() && m_grid->stateManager().mode() != mode)
        m_grid->stateManager().setMode(mode);
    m_p.mode = mode;
}

QCoro::Task<void> FormGrid::onGridLoaded(LatticeGridOnLoadedEvent event) {
    const ScreenWork::Ticket self = work().alive();
    auto *state = event.stateManager;
    if (!state || !m_controller)
        co_return;
    state->setSelectingMode(LatticeGridSelectingMode::row, false);
    state->setKeepFocus(true);
    FormGridInitParams init;
    init.onRowsLoaded = m_p.onRowsLoaded;
    init.afterReload = m_p.afterReload;
    init.beforeReload = m_p.beforeReload;
    init.context = this;
    init.loader = m_p.loadGridData;
    init.pageSize = m_p.pageSize;
    init.rightMenuBuilder = m_p.rightMenuBuilder;
    init.saveConfigKey = m_p.saveConfigKey;
    init.stateManager = state;
    m_controller->init(std::move(init));
    if (state->scroll())
        listenScroll();
    QPointer<FormGridController> controller = m_controller;
    if (!co_await self(controller->buildGridData(true)))
        co_return;
    if (m_p.onLoaded)
        m_p.onLoaded(event);
}

void FormGrid::listenScroll() {
    auto &holder = m_grid->scrollHolder();
    const ScreenWork::Ticket self = work().alive();
    m_scrollListener = holder.vertical.addOffsetChangedListener([self, this] {
        if (!self || !this->m_controller || this->m_p.pageSize == 0)
            return;
        auto &state = this->m_grid->stateManager();
        auto &h = this->m_grid->scrollHolder();
        if (h.verticalOffset() + state.columnHeight() + 10 >= h.maxScrollVertical())
            this->m_controller->buildGridData(false);
    });
}

QCoro::Task<void> FormGrid::configColumns() {
    const ScreenWork::Ticket self = work().alive();
    QPointer<FormGridController> controller = m_controller;
    if (!controller)
        co_return;
    const std::optional<int> result = co_await self(controller->configGridColumnData());
    if (!result || !controller)
        co_return;
    if (*result == 2) {
        Toast::show(tt(QStringLiteral("请重新打开当前模块还原列初始配置")));
    } else if (*result == 1) {
        controller->setInitialColumns(controller->columns());
        if (!co_await self(controller->buildGridData(true)) || !controller)
            co_return;
        if (auto *state = controller->stateManager())
            state->refreshGrid();
        if (m_p.onConfigSaved)
            m_p.onConfigSaved();
    }
}

void FormGrid::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    if (m_grid)
        m_grid->setGeometry(rect());
    placeBottomWidget();
}

void FormGrid::placeBottomWidget() {
    if (!m_bottom)
        return;
    m_bottom->adjustSize();
    m_bottom->move(0, height() - m_bottom->height());
}

#include "moc_form_grid.cpp"
