// RowState and PaginationRowState of the grid state.
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QSet>
#include <cmath>

std::optional<int> LatticeGridStateManager::currentRowIdx() const {
    if (!m_currentCellPosition)
        return std::nullopt;
    return m_currentCellPosition->rowIdx;
}

LatticeRowPtr LatticeGridStateManager::currentRow() const {
    if (!m_currentCellPosition || m_rows.isEmpty())
        return {};
    const int i = m_currentCellPosition->rowIdx;
    return i >= 0 && i < m_rows.length() ? m_rows[i] : LatticeRowPtr();
}

int LatticeGridStateManager::rowIdxByKey(LatticeKey rowKey) const {
    if (m_rowIndexDirty) {
        m_rowIndex.clear();
        const int n = m_rows.length();
        m_rowIndex.reserve(n);
        for (int i = 0; i < n; ++i)
            m_rowIndex.insert(m_rows[i]->key(), i);
        m_rowIndexDirty = false;
    }
    return m_rowIndex.value(rowKey, -1);
}

void LatticeGridStateManager::placeRows(int rowIdx, std::vector<LatticeRowPtr> &rows) {
    for (const auto &r : rows)
        r->state = LatticeRowState::added;
    const bool atEnd = rowIdx == m_rows.length() && !isPaginated();
    if (rowIdx + pageOffset() < m_rows.originalLength())
        m_rows.insertAll(rowIdx, rows);
    else
        m_rows.addAll(rows);
    if (atEnd) {
        // The shown rows keep their places: what follows them (the totals) adds the new ones.
        m_rowIndexDirty = true;
        ++m_rowsVersion;
    } else {
        rowsChanged();
    }
    if (isPaginated())
        setPage(m_page, false);
}

void LatticeGridStateManager::insertRows(int rowIdx, std::vector<LatticeRowPtr> rows, bool notify) {
    if (rows.empty() || rowIdx < 0 || rowIdx > m_rows.length())
        return;
    const int count = int(rows.size());
    if (hasSortedColumn() && rowIdx < m_rows.length()) {
        // New rows take the number of the row they are put before; later rows move up.
        const int base = m_rows[rowIdx]->sortIdx.value_or(0);
        for (auto &r : m_rows.originalForUpdate()) {
            if (r->sortIdx && *r->sortIdx >= base)
                *r->sortIdx += count;
        }
        prepareRows(m_columns.original(), rows, base);
        placeRows(rowIdx, rows);
    } else if (hasSortedColumn()) {
        // At the end there is no row to take a number from: numbered as appended rows are.
        const int start = m_rows.isEmpty() ? 0 : m_rows.last()->sortIdx.value_or(0) + 1;
        for (auto &r : m_rows.originalForUpdate()) {
            if (r->sortIdx && *r->sortIdx >= start)
                *r->sortIdx += count;
        }
        prepareRows(m_columns.original(), rows, start);
        placeRows(rowIdx, rows);
    } else {
        prepareRows(m_columns.original(), rows, std::nullopt);
        placeRows(rowIdx, rows);
        // Natural order: every row numbered again in list order.
        int n = 0;
        for (auto &r : m_rows.originalForUpdate())
            r->sortIdx = n++;
    }
    if (m_currentCell)
        updateCurrentCellPosition(false);
    if (m_currentSelectingPosition && m_currentSelectingPosition->rowIdx >= rowIdx) {
        auto p = *m_currentSelectingPosition;
        p.rowIdx += count;
        setCurrentSelectingPosition(p, false);
    }
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::appendRows(std::vector<LatticeRowPtr> rows, bool notify) {
    if (rows.empty())
        return;
    const int count = int(rows.size());
    int start = 0;
    if (!m_rows.isEmpty()) {
        const auto &last = m_rows.last();
        start = last->sortIdx ? *last->sortIdx + 1 : 1;
    }
    // Rows in their natural order, all shown, are numbered up to the last one: none comes after
    // it. Only a sorted or filtered grid has rows to move up; a page appended to a long list
    // otherwise walked every row once more.
    if (hasSortedColumn() || m_rows.length() != m_rows.originalLength() ||
        (!m_rows.isEmpty() && !m_rows.last()->sortIdx)) {
        for (auto &r : m_rows.originalForUpdate()) {
            if (r->sortIdx && *r->sortIdx >= start)
                *r->sortIdx += count;
        }
    }
    // Filling the new rows writes only them: no reason to sum the shown ones again.
    const quint64 writes = m_fieldIndex->valueWrites();
    prepareRows(m_columns.original(), rows, start);
    m_appendWrites += m_fieldIndex->valueWrites() - writes;
    placeRows(m_rows.length(), rows);
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::prependRows(std::vector<LatticeRowPtr> rows, bool notify) {
    if (rows.empty())
        return;
    const int count = int(rows.size());
    const int start = m_rows.isEmpty() ? 0 : m_rows.first()->sortIdx.value_or(0);
    for (auto &r : m_rows.originalForUpdate()) {
        if (r->sortIdx && *r->sortIdx < start)
            *r->sortIdx -= count;
    }
    prepareRows(m_columns.original(), rows, start - count);
    placeRows(0, rows);
    if (m_currentCellPosition) {
        auto p = *m_currentCellPosition;
        p.rowIdx += count;
        m_currentCellPosition = p;
        scrollByDirection(LatticeMoveDirection::up, count * rowTotalHeight());
    }
    if (m_currentSelectingPosition) {
        auto p = *m_currentSelectingPosition;
        p.rowIdx += count;
        setCurrentSelectingPosition(p, false);
    }
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::removeRows(const std::vector<LatticeRowPtr> &rows, bool notify) {
    if (rows.empty())
        return;
    QSet<LatticeKey> keys;
    for (const auto &r : rows)
        keys.insert(r->key());
    if (m_currentCellPosition) {
        const int i = m_currentCellPosition->rowIdx;
        if (i >= 0 && i < m_rows.length() && keys.contains(m_rows[i]->key()))
            resetCurrentState(false);
    }
    std::optional<LatticeKey> selectingCellKey;
    if (m_currentSelectingPosition) {
        const int i = m_currentSelectingPosition->rowIdx;
        if (i >= 0 && i < m_rows.length()) {
            const auto cells = m_rows[i]->cells();
            const int c = m_currentSelectingPosition->columnIdx.value_or(-1);
            if (c >= 0 && c < int(cells.size()))
                selectingCellKey = cells[size_t(c)]->key();
        }
    }
    m_rows.removeWhereFromOriginal([&](const LatticeRowPtr &r) { return keys.contains(r->key()); });
    rowsChanged();
    updateCurrentCellPosition(false);
    setCurrentSelectingPositionByCellKey(selectingCellKey);
    std::vector<LatticeRowPtr> kept;
    for (const auto &r : m_selectingRows) {
        if (!keys.contains(r->key()))
            kept.push_back(r);
    }
    if (kept.size() != m_selectingRows.size())
        setSelectingRowsInternal(std::move(kept));
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::clearRows(bool notify) {
    m_rows.clear();
    rowsChanged();
    setSelectingRowsInternal({});
    resetCurrentState(notify);
}

void LatticeGridStateManager::clearAllRows(bool notify) {
    m_rows.clearFromOriginal();
    rowsChanged();
    setSelectingRowsInternal({});
    resetCurrentState(notify);
}

std::vector<LatticeRowPtr> LatticeGridStateManager::checkedRows() const {
    return m_rows.where([](const LatticeRowPtr &r) { return r->checked; });
}

void LatticeGridStateManager::setRowChecked(const LatticeRowPtr &row, bool flag, bool notify) {
    if (!row)
        return;
    const int i = rowIdxByKey(row->key());
    if (i < 0)
        return;
    const LatticeRowPtr &target = m_rows[i];
    target->checked = flag;
    if (m_callbacks.onRowChecked) {
        LatticeGridOnRowCheckedEvent e;
        e.row = target;
        e.isChecked = flag;
        m_callbacks.onRowChecked(e);
    }
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::toggleAllRowChecked(bool flag, bool notify) {
    for (int i = 0, n = m_rows.length(); i < n; ++i)
        m_rows[i]->checked = flag;
    if (notify)
        notifyListeners();
}

std::optional<bool> LatticeGridStateManager::tristateCheckedRow() const {
    const int n = m_rows.length();
    if (n == 0)
        return false;
    const bool first = m_rows[0]->checked;
    for (int i = 1; i < n; ++i) {
        if (m_rows[i]->checked != first)
            return std::nullopt;
    }
    return first;
}

// ---- PaginationRowState ----

int LatticeGridStateManager::totalPage() const {
    const int count = hasFilter() ? int(m_rows.filteredList().size()) : m_rows.originalLength();
    return int(std::ceil(double(count) / kPageSize));
}

void LatticeGridStateManager::setPage(int page, bool notify) {
    m_page = page;
    const int count = hasFilter() ? int(m_rows.filteredList().size()) : m_rows.originalLength();
    const int from = std::max(0, (page - 1) * kPageSize);
    const int to = std::min(page * kPageSize, count);
    m_range->setRange(from, to);
    m_rows.setFilterRange(m_range);
    rowsChanged();
    clearCurrentCell(false);
    clearCurrentSelecting(false);
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::resetPage(bool notify) {
    const int total = totalPage();
    int page = m_page;
    if (page > total)
        page = total;
    else if (page < 1 && total > 0)
        page = 1;
    setPage(page, notify);
}
