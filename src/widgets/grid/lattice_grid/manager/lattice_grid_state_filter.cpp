// FilteringRowState of the grid state: the filter rows in force and the rows' filter.
#include "widgets/grid/lattice_grid/helper/filter_helper.h"
#include "widgets/grid/lattice_grid/helper/filter_popup_state.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QSet>

void LatticeGridStateManager::setFilter(std::function<bool(const LatticeRowPtr &)> filter, bool notify) {
    for (const auto &r : m_rows.original())
        r->state = LatticeRowState::none;
    if (!filter) {
        m_filterRows.clear();
        m_rows.setFilter({});
    } else {
        // Rows added or edited after the filter was set stay shown until it is set again.
        m_rows.setFilter([filter = std::move(filter)](const LatticeRowPtr &r) {
            return r->state != LatticeRowState::none || filter(r);
        });
    }
    rowsChanged();
    resetCurrentState(false);
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::setFilterRows(const std::vector<LatticeRowPtr> &rows) {
    m_filterRows.clear();
    for (const auto &r : rows) {
        if (!LatticeValue::text(r->value(QStringLiteral("value"))).isEmpty())
            m_filterRows.push_back(r);
    }
}

std::vector<LatticeColumnPtr> LatticeGridStateManager::enabledFilterColumns() const {
    return m_columns.where([](const LatticeColumnPtr &c) { return c->enableFilterMenuItem; });
}

void LatticeGridStateManager::setFilterWithFilterRows(const std::vector<LatticeRowPtr> &rows, bool notify) {
    setFilterRows(rows);
    auto filter = FilterHelper::convertRowsToFilter(m_filterRows, enabledFilterColumns());
    if (isPaginated()) {
        setFilter(std::move(filter), false);
        m_page = 1;
        resetPage(notify);
    } else {
        setFilter(std::move(filter), notify);
    }
}

void LatticeGridStateManager::removeColumnsInFilterRows(const std::vector<LatticeColumnPtr> &columns, bool notify) {
    if (m_filterRows.empty())
        return;
    QSet<QString> fields;
    for (const auto &c : columns)
        fields.insert(c->field);
    std::vector<LatticeRowPtr> kept;
    for (const auto &r : m_filterRows) {
        if (!fields.contains(LatticeValue::text(r->value(QStringLiteral("column")))))
            kept.push_back(r);
    }
    setFilterWithFilterRows(kept, notify);
}

std::vector<LatticeRowPtr> LatticeGridStateManager::filterRowsByField(const QString &field) const {
    std::vector<LatticeRowPtr> out;
    for (const auto &r : m_filterRows) {
        if (LatticeValue::text(r->value(QStringLiteral("column"))) == field)
            out.push_back(r);
    }
    return out;
}

bool LatticeGridStateManager::isFilteredColumn(const LatticeColumn &column) const {
    if (!hasFilter())
        return false;
    for (const auto &r : m_filterRows) {
        const QString f = LatticeValue::text(r->value(QStringLiteral("column")));
        if (f == column.field || f == FilterHelper::kAllColumns)
            return true;
    }
    return false;
}

void LatticeGridStateManager::showFilterPopup(QObject *context, const LatticeColumnPtr &column) {
    const bool focusFirstValue = m_filterRows.empty() && column;
    std::vector<LatticeRowPtr> rows;
    if (focusFirstValue) {
        rows.push_back(FilterHelper::createFilterRow(column->enableFilterMenuItem ? column->field : FilterHelper::kAllColumns,
                                                     column->defaultFilter ? column->defaultFilter
                                                                           : LatticeFilterTypeContains::instance()));
    } else {
        rows = m_filterRows; // the same row objects: editing them in the popup edits the filter
    }
    m_filterPopup = std::make_shared<FilterPopupState>(context, *this, columns(), std::move(rows), focusFirstValue);
    FilterHelper::filterPopup(m_filterPopup);
}
