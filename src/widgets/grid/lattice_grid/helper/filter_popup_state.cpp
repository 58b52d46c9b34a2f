#include "widgets/grid/lattice_grid/helper/filter_popup_state.h"

#include "widgets/grid/lattice_grid/helper/filter_helper.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QHash>

FilterPopupState::FilterPopupState(QObject *context, LatticeGridStateManager &grid, std::vector<LatticeColumnPtr> columns,
                                   std::vector<LatticeRowPtr> filterRows, bool focusFirstValue)
    : m_context(context), m_grid(&grid), m_columns(std::move(columns)), m_filterRows(std::move(filterRows)),
      m_focusFirstValue(focusFirstValue), m_previousRows(m_filterRows) {
    LatticeGridStyleConfig style = grid.configuration().style.copyWith();
    style.gridBorderRadius = 0; // the dialog's corners are square
    m_configuration = grid.configuration().copyWith(style);
}

FilterPopupState::~FilterPopupState() { QObject::disconnect(m_listening); }

std::vector<LatticeColumnPtr> FilterPopupState::makeColumns() const {
    // Field -> what the "column" cell shows.
    auto names = std::make_shared<QHash<QString, QString>>();
    names->insert(FilterHelper::kAllColumns, m_configuration.localeText.filterAllColumns);
    for (const auto &c : m_columns) {
        if (c->enableFilterMenuItem)
            names->insert(c->field, c->titleWithGroup());
    }
    const LatticeGridLocaleText &t = m_configuration.localeText;
    auto column = LatticeColumn::create(
        QStringLiteral("column"), t.filterColumn, LatticeColumnType::select(),
        {.enableFilterMenuItem = false,
         .formatter = [names](const LatticeCell &cell) { return QVariant(names->value(LatticeValue::text(cell.value()))); },
         .applyFormatterInEditing = true});
    auto type = LatticeColumn::create(
        QStringLiteral("type"), t.filterType, LatticeColumnType::select(),
        {.enableFilterMenuItem = false,
         .formatter =
             [](const LatticeCell &cell) {
                 const QVariant v = cell.value();
                 if (v.canConvert<LatticeFilterTypePtr>()) {
                     if (const auto type = v.value<LatticeFilterTypePtr>())
                         return QVariant(type->title());
                 }
                 return QVariant(QString());
             },
         .applyFormatterInEditing = true});
    auto value = LatticeColumn::create(QStringLiteral("value"), t.filterValue, LatticeColumnType::text(),
                                       {.enableFilterMenuItem = false});
    return {column, type, value};
}

LatticeGridSetup FilterPopupState::gridSetup() {
    LatticeGridSetup setup;
    setup.columns = makeColumns();
    setup.rows = m_filterRows;
    setup.mode = LatticeGridMode::popup;
    setup.configuration = m_configuration;
    std::weak_ptr<FilterPopupState> weak = weak_from_this();
    setup.callbacks.onChanged = [weak](const LatticeGridOnChangedEvent &) {
        if (auto self = weak.lock())
            self->applyFilter();
    };
    // The pick lists of the "column" and "type" cells: name shown, value stored.
    setup.callbacks.onGetSelectColumnListCallback = [weak](LatticeColumn *column) {
        QList<QVariantMap> items;
        if (auto self = weak.lock(); self && column)
            items = self->selectItems(column->field);
        return [](QList<QVariantMap> list) -> QCoro::Task<QList<QVariantMap>> { co_return list; }(std::move(items));
    };
    setup.callbacks.onCellSubmitted = [weak](const LatticeGridOnCellSubmittedEvent &e) {
        auto self = weak.lock();
        if (!self || !e.cell || !e.column || e.value.typeId() != QMetaType::QVariantMap)
            return;
        if (e.column->field != QLatin1String("column") && e.column->field != QLatin1String("type"))
            return;
        e.cell->setValue(e.value.toMap().value(QStringLiteral("value")));
        self->applyFilter();
        if (self->m_popup)
            self->m_popup->notifyListeners();
    };
    return setup;
}

QList<QVariantMap> FilterPopupState::selectItems(const QString &field) const {
    QList<QVariantMap> items;
    if (field == QLatin1String("column")) {
        items.push_back({{QStringLiteral("name"), m_configuration.localeText.filterAllColumns},
                         {QStringLiteral("value"), FilterHelper::kAllColumns}});
        for (const auto &c : m_columns) {
            if (c->enableFilterMenuItem && !c->hide)
                items.push_back({{QStringLiteral("name"), c->titleWithGroup()}, {QStringLiteral("value"), c->field}});
        }
    } else if (field == QLatin1String("type")) {
        const LatticeFilterTypePtr contains = LatticeFilterTypeContains::instance();
        items.push_back({{QStringLiteral("name"), contains->title()}, {QStringLiteral("value"), QVariant::fromValue(contains)}});
    }
    return items;
}

void FilterPopupState::onLoaded(LatticeGridStateManager &popupGrid) {
    m_popup = &popupGrid;
    popupGrid.setSelectingMode(LatticeGridSelectingMode::row, false);
    if (!popupGrid.refRows().isEmpty()) {
        popupGrid.setKeepFocus(true, false);
        popupGrid.setCurrentCell(popupGrid.refRows()[0]->cell(QStringLiteral("value")), 0, false);
        if (m_focusFirstValue)
            popupGrid.setEditing(true, false);
    }
    popupGrid.notifyListeners();
    std::weak_ptr<FilterPopupState> weak = weak_from_this();
    QObject::disconnect(m_listening);
    m_listening = QObject::connect(&popupGrid, &LatticeGridStateManager::changed, &popupGrid, [weak] {
        if (auto self = weak.lock())
            self->stateListener();
    });
}

void FilterPopupState::onSelected() { QObject::disconnect(m_listening); }

void FilterPopupState::stateListener() {
    if (!m_popup)
        return;
    const auto &now = m_popup->refRows().original();
    if (now == m_previousRows) // the same row objects in the same order
        return;
    m_previousRows = now;
    applyFilter();
}

void FilterPopupState::applyFilter() {
    if (m_grid && m_popup)
        m_grid->setFilterWithFilterRows(m_popup->refRows().original());
}

void FilterPopupState::addFilter() {
    if (m_popup)
        m_popup->appendRows({FilterHelper::createFilterRow()});
}

void FilterPopupState::removeSelected() {
    if (!m_popup)
        return;
    std::vector<LatticeRowPtr> rows = m_popup->currentSelectingRows();
    if (rows.empty()) {
        if (const LatticeRowPtr current = m_popup->currentRow())
            rows.push_back(current);
    }
    m_popup->removeRows(rows);
}

void FilterPopupState::clear() {
    if (!m_popup)
        return;
    if (m_popup->refRows().originalLength() == 0) {
        if (close)
            close();
        return;
    }
    m_popup->clearRows();
}
