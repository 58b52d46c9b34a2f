// CellState, SelectingState and EditingState of the grid state: the current cell and its
// position, the selection, and the editing flag.
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

// ---- CellState ----

std::optional<int> LatticeGridStateManager::columnIdxByCellKeyAndRowIdx(LatticeKey key, int rowIdx) const {
    if (rowIdx < 0 || rowIdx >= m_rows.length())
        return std::nullopt;
    const LatticeRow &row = *m_rows[rowIdx];
    const auto order = columnIndexesByShowFrozen();
    for (int d = 0; d < int(order.size()); ++d) {
        const LatticeCell *cell = row.cell(m_columns[order[size_t(d)]]->field);
        if (cell && cell->key() == key)
            return d;
    }
    return std::nullopt;
}

std::optional<LatticeGridCellPosition> LatticeGridStateManager::cellPositionByCellKey(LatticeKey key) const {
    if (m_currentCell && m_currentCellRow && m_currentCell->key() == key) {
        // The current cell knows its row: no search over all rows.
        const int r = rowIdxByKey(m_currentCellRow->key());
        if (r < 0)
            return std::nullopt;
        const auto c = columnIdxByCellKeyAndRowIdx(key, r);
        if (!c)
            return std::nullopt;
        return LatticeGridCellPosition{c, r};
    }
    for (int r = 0, n = m_rows.length(); r < n; ++r) {
        if (const auto c = columnIdxByCellKeyAndRowIdx(key, r))
            return LatticeGridCellPosition{c, r};
    }
    return std::nullopt;
}

LatticeCell *LatticeGridStateManager::firstCell() const {
    if (m_rows.isEmpty())
        return nullptr;
    const auto col = columnAtDisplayIndex(0);
    return col ? m_rows[0]->cell(col->field) : nullptr;
}

bool LatticeGridStateManager::isInvalidCellPosition(const std::optional<LatticeGridCellPosition> &p) const {
    return !p || !p->columnIdx || *p->columnIdx < 0 || *p->columnIdx >= m_columns.length() || p->rowIdx < 0 ||
           p->rowIdx >= m_rows.length();
}

void LatticeGridStateManager::setCurrentCell(LatticeCell *cell, std::optional<int> rowIdx, bool notify) {
    if (!cell || !rowIdx || m_rows.isEmpty() || *rowIdx < 0 || *rowIdx >= m_rows.length())
        return;
    if (m_currentCell && m_currentCell->key() == cell->key())
        return;
    if (m_currentCell && m_isEditing)
        refuseUnreadableEdit();
    if (m_currentCell && m_callbacks.onCellSubmitted && m_isEditing) {
        const LatticeRowPtr row = currentRow();
        const LatticeColumnPtr col = currentColumn();
        if (row && col && !col->readOnly && !col->isCellReadOnly(row.get(), m_currentCell))
            m_callbacks.onCellSubmitted(LatticeGridOnCellSubmittedEvent{col.get(), row, m_currentCell, m_currentCell->value()});
    }
    LatticeRowPtr row = m_rows[*rowIdx];
    if (row.get() != cell->row()) {
        // A cell of another row than the one at that index: keep the cell's own row alive.
        const int r = cell->row() ? rowIdxByKey(cell->row()->key()) : -1;
        if (r >= 0)
            row = m_rows[r];
    }
    if (m_callbacks.onSelectedCell)
        m_callbacks.onSelectedCell(LatticeGridOnSelectedCellEvent{row});
    m_currentCell = cell;
    m_currentCellRow = row;
    m_currentCellPosition = LatticeGridCellPosition{columnIdxByCellKeyAndRowIdx(cell->key(), *rowIdx), *rowIdx};
    clearCurrentSelecting(false);
    setEditing(autoEditing(), false);
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::setCurrentCellPosition(const std::optional<LatticeGridCellPosition> &position, bool) {
    if (m_currentCellPosition == position)
        return;
    if (!position) {
        clearCurrentCell(false);
        return;
    }
    if (isInvalidCellPosition(position))
        return;
    m_currentCellPosition = position;
}

void LatticeGridStateManager::updateCurrentCellPosition(bool notify) {
    if (!m_currentCell)
        return;
    const auto p = cellPositionByCellKey(m_currentCell->key());
    if (!p) {
        clearCurrentCell(false);
        return;
    }
    setCurrentCellPosition(p, notify);
}

void LatticeGridStateManager::clearCurrentCell(bool) {
    m_currentCell = nullptr;
    m_currentCellRow.reset();
    m_currentCellPosition.reset();
}

// ---- SelectingState ----

void LatticeGridStateManager::setSelectingMode(LatticeGridSelectingMode mode, bool notify) {
    if (m_selectingMode == mode)
        return;
    setSelectingRowsInternal({});
    m_currentSelectingPosition.reset();
    m_selectingMode = mode;
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::setCurrentSelectingPosition(const std::optional<LatticeGridCellPosition> &position,
                                                          bool notify) {
    if (m_selectingMode == LatticeGridSelectingMode::none || m_currentSelectingPosition == position)
        return;
    m_currentSelectingPosition = isInvalidCellPosition(position) ? std::nullopt : position;
    if (m_selectingMode == LatticeGridSelectingMode::row && m_currentSelectingPosition) {
        if (m_currentCellPosition)
            setCurrentSelectingRowsByRange(m_currentCellPosition->rowIdx, m_currentSelectingPosition->rowIdx, false);
    }
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::setCurrentSelectingPositionByCellKey(std::optional<LatticeKey> key) {
    if (!key)
        return;
    setCurrentSelectingPosition(cellPositionByCellKey(*key), false);
}

void LatticeGridStateManager::setCurrentSelectingRowsByRange(std::optional<int> from, int to, bool notify) {
    if (m_selectingMode != LatticeGridSelectingMode::row || !from)
        return;
    const int low = std::min(*from, to), high = std::max(*from, to);
    if (low < 0 || high + 1 > m_rows.length())
        return;
    std::vector<LatticeRowPtr> rows;
    rows.reserve(size_t(high - low + 1));
    for (int i = low; i <= high; ++i)
        rows.push_back(m_rows[i]);
    setSelectingRowsInternal(std::move(rows));
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::setCurrentSelectingRows(std::vector<LatticeRowPtr> rows, bool notify) {
    setSelectingRowsInternal(std::move(rows));
    if (notify)
        notifyListeners();
}

void LatticeGridStateManager::setSelectingRowsInternal(std::vector<LatticeRowPtr> rows) {
    m_selectingRows = std::move(rows);
    m_selectingRowKeys.clear();
    for (const auto &r : m_selectingRows)
        m_selectingRowKeys.insert(r->key());
}

void LatticeGridStateManager::clearCurrentSelecting(bool notify) {
    const bool changed = m_currentSelectingPosition.has_value() || !m_selectingRows.empty();
    m_currentSelectingPosition.reset();
    if (!m_selectingRows.empty())
        setSelectingRowsInternal({});
    if (notify && changed)
        notifyListeners();
}

// ---- EditingState ----

void LatticeGridStateManager::setEditing(bool flag, bool notify) {
    if (m_mode == LatticeGridMode::select || m_mode == LatticeGridMode::selectWithOneTap)
        return;
    const LatticeColumnPtr col = currentColumn();
    if (!m_currentCell || !col || !col->enableEditingMode)
        flag = false;
    if (!m_currentCell || m_isEditing == flag)
        return;
    m_isEditing = flag;
    clearCurrentSelecting(false);
    if (notify)
        notifyListeners();
}
