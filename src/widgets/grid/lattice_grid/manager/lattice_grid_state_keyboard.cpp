// KeyboardState and FocusState of the grid state: the moves of the current cell and of the
// selection that the keys make, keeping the moved-to cell in view, and the keep-focus flag.
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QTimer>
#include <cmath>

namespace {
bool isVerticalDirection(LatticeMoveDirection d) { return d == LatticeMoveDirection::up || d == LatticeMoveDirection::down; }
} // namespace

// ---- keeping cells in view ----

void LatticeGridStateManager::moveScrollByRow(LatticeMoveDirection direction, int rowIdx) {
    if (!isVerticalDirection(direction) || !m_scroll)
        return;
    const double h = rowTotalHeight();
    const double top = (direction == LatticeMoveDirection::up ? rowIdx - 1 : rowIdx + 1) * h;
    const double offset = m_scroll->verticalOffset();
    const double bottomEdge = offset + columnRowContainerHeight() - columnGroupHeight() - columnHeight() - columnFilterHeight();
    const bool fitsBelow = top + h <= bottomEdge;
    if (top >= offset && fitsBelow)
        return;
    scrollByDirection(direction, !fitsBelow ? offset + top + h - bottomEdge : top);
}

bool LatticeGridStateManager::canHorizontalCellScrollByDirection(const LatticeColumn &column) const {
    return !(m_showFrozenColumn && column.frozen != LatticeColumnFrozen::none);
}

void LatticeGridStateManager::moveScrollByColumn(LatticeMoveDirection direction, std::optional<int> columnIdx) {
    if (isVerticalDirection(direction) || !m_scroll)
        return;
    const int target = columnIdx.value_or(0) + (direction == LatticeMoveDirection::left ? -1 : 1);
    const LatticeColumnPtr column = columnAtDisplayIndex(target);
    if (!column || !canHorizontalCellScrollByDirection(*column))
        return;
    const double start = column->startPosition, width = column->width;
    const double maxW = m_maxWidth.value_or(0);
    const double view = m_showFrozenColumn ? maxW - leftFrozenColumnsWidth() - rightFrozenColumnsWidth() : maxW;
    const double current = m_scroll->horizontalOffset();
    const double extra = scrollOffsetByFrozenColumn();
    double offset = 0;
    if (direction == LatticeMoveDirection::right) {
        if (start > current) {
            const double needed = start - view + width + extra;
            if (needed < current)
                return;
            offset = needed;
        } else {
            offset = start;
        }
    } else {
        if (start + width > current + view)
            offset = start + width - view + extra;
        else if (start > current)
            return;
        else
            offset = start;
    }
    scrollByDirection(direction, offset);
}

// ---- moving the current cell ----

std::optional<LatticeGridCellPosition> LatticeGridStateManager::cellPositionToMove(const LatticeGridCellPosition &position,
                                                                                   LatticeMoveDirection direction) const {
    switch (direction) {
    case LatticeMoveDirection::up: return LatticeGridCellPosition{position.columnIdx, position.rowIdx - 1};
    case LatticeMoveDirection::down: return LatticeGridCellPosition{position.columnIdx, position.rowIdx + 1};
    default: {
        const auto d = moveTargetIndex(position.columnIdx.value_or(0), position.rowIdx, direction);
        if (!d)
            return std::nullopt;
        return LatticeGridCellPosition{d, position.rowIdx};
    }
    }
}

int LatticeGridStateManager::pageStep() const {
    return int(std::floor(rowContainerHeight() / (rowHeight() + 1)));
}

void LatticeGridStateManager::moveCurrentCell(LatticeMoveDirection direction, bool force, bool notify) {
    if (!m_currentCell || !m_currentCellPosition)
        return;
    if (!force && m_isEditing && !isVerticalDirection(direction)) {
        const LatticeColumnPtr col = currentColumn();
        const bool passes = col && (col->type->kind() == LatticeColumnKind::select ||
                                    col->type->kind() == LatticeColumnKind::time || col->readOnly);
        if (!passes)
            return; // the arrows belong to the text editor
    }
    const LatticeGridCellPosition old = *m_currentCellPosition;
    if (canNotMoveCell(old, direction)) {
        m_eventManager->addEvent(std::make_shared<LatticeGridCannotMoveCurrentCellEvent>(old, direction));
        return;
    }
    const auto target = cellPositionToMove(old, direction);
    if (!target)
        return;
    const LatticeColumnPtr col = columnAtDisplayIndex(target->columnIdx.value_or(0));
    if (!col || target->rowIdx < 0 || target->rowIdx >= m_rows.length())
        return;
    setCurrentCell(m_rows[target->rowIdx]->cell(col->field), target->rowIdx, notify);
    if (isVerticalDirection(direction))
        moveScrollByRow(direction, old.rowIdx);
    else
        moveScrollByColumn(direction, old.columnIdx);
}

void LatticeGridStateManager::moveCurrentCellToNext() {
    if (m_configuration.enterKeyAction != LatticeGridEnterKeyAction::editingAndMoveRight || !m_currentCell ||
        !m_currentCellPosition)
        return;
    const LatticeGridCellPosition old = *m_currentCellPosition;
    // Enter walks the cells a value is typed into: a tick on the way (a key stop) is passed.
    std::optional<int> right = moveTargetIndex(old.columnIdx.value_or(0), old.rowIdx, LatticeMoveDirection::right);
    while (right) {
        const LatticeColumnPtr col = columnAtDisplayIndex(*right);
        if (!col || !col->keyStop)
            break;
        right = moveTargetIndex(*right, old.rowIdx, LatticeMoveDirection::right);
    }
    if (right) {
        if (const LatticeColumnPtr col = columnAtDisplayIndex(*right))
            setCurrentCell(m_rows[old.rowIdx]->cell(col->field), old.rowIdx, false);
        moveScrollByColumn(LatticeMoveDirection::right, old.columnIdx);
        return;
    }
    if (!canMoveCell(old, LatticeMoveDirection::down)) {
        m_eventManager->addEvent(std::make_shared<LatticeGridCannotMoveCurrentCellEvent>(old, LatticeMoveDirection::right));
        return;
    }
    // The first editable column in display order (the per-row rule is not asked here).
    const auto order = columnIndexesByShowFrozen();
    LatticeColumnPtr first;
    for (int i : order) {
        const LatticeColumnPtr &c = m_columns[i];
        if (!c->hide && !c->readOnly && c->frozen == LatticeColumnFrozen::none && c->enableEditingMode) {
            first = c;
            break;
        }
    }
    if (!first)
        return;
    const int next = old.rowIdx + 1;
    setCurrentCell(m_rows[next]->cell(first->field), next, false);
    moveScrollByRow(LatticeMoveDirection::down, next);
    if (m_scroll)
        m_scroll->jumpHorizontal(0);
}

void LatticeGridStateManager::setCurrentCellOnEntry(bool fromEnd) {
    if (m_rows.isEmpty() || m_columns.isEmpty())
        return;
    const int rowIdx = fromEnd ? m_rows.length() - 1 : 0;
    const auto order = columnIndexesByShowFrozen();
    if (order.empty())
        return;
    const int n = int(order.size());
    std::optional<int> typed, tick;
    for (int k = 0; k < n && !typed; ++k) {
        const int d = fromEnd ? n - 1 - k : k;
        const LatticeColumn &c = *m_columns[order[size_t(d)]];
        if (!isMoveTarget(c, rowIdx))
            continue;
        if (!c.keyStop)
            typed = d;
        else if (!tick)
            tick = d;
    }
    const int d = typed.value_or(tick.value_or(fromEnd ? n - 1 : 0));
    const LatticeColumnPtr col = columnAtDisplayIndex(d);
    if (!col)
        return;
    setCurrentCell(m_rows[rowIdx]->cell(col->field), rowIdx);
    moveScrollByRow(fromEnd ? LatticeMoveDirection::down : LatticeMoveDirection::up, fromEnd ? rowIdx - 1 : 1);
    moveScrollByColumn(LatticeMoveDirection::right, d - 1);
}

void LatticeGridStateManager::moveCurrentCellByRowIdx(int rowIdx, LatticeMoveDirection direction) {
    if (!isVerticalDirection(direction) || m_rows.isEmpty() || m_columns.isEmpty())
        return;
    rowIdx = std::clamp(rowIdx, 0, m_rows.length() - 1);
    const LatticeColumnPtr cur = currentColumn();
    const QString field = cur ? cur->field : m_columns[0]->field;
    setCurrentCell(m_rows[rowIdx]->cell(field), rowIdx, true);
    const int step = direction == LatticeMoveDirection::up ? -1 : 1;
    moveScrollByRow(direction, rowIdx - step);
}

void LatticeGridStateManager::moveCurrentCellToEdgeOfColumns(LatticeMoveDirection direction) {
    if (isVerticalDirection(direction) || m_isEditing || !m_currentCell || !m_currentCellPosition)
        return;
    const auto order = columnIndexesByShowFrozen();
    if (order.empty())
        return;
    const LatticeColumnPtr col = m_columns[direction == LatticeMoveDirection::left ? order.front() : order.back()];
    const int rowIdx = m_currentCellPosition->rowIdx;
    if (rowIdx < 0 || rowIdx >= m_rows.length())
        return;
    setCurrentCell(m_rows[rowIdx]->cell(col->field), rowIdx, true);
    if (!(m_showFrozenColumn && col->frozen != LatticeColumnFrozen::none) && m_scroll)
        m_scroll->jumpHorizontal(direction == LatticeMoveDirection::left ? 0 : m_scroll->maxScrollHorizontal());
}

void LatticeGridStateManager::moveCurrentCellToEdgeOfRows(LatticeMoveDirection direction) {
    if (!isVerticalDirection(direction) || m_isEditing || m_rows.isEmpty() || m_columns.isEmpty())
        return;
    const LatticeColumnPtr cur = currentColumn();
    const QString field = cur ? cur->field : m_columns[0]->field;
    const int rowIdx = direction == LatticeMoveDirection::up ? 0 : m_rows.length() - 1;
    setCurrentCell(m_rows[rowIdx]->cell(field), rowIdx, true);
    if (m_scroll)
        m_scroll->jumpVertical(direction == LatticeMoveDirection::up ? 0 : m_scroll->maxScrollVertical());
}

// ---- moving the selection ----

void LatticeGridStateManager::moveSelectingCell(LatticeMoveDirection direction) {
    const auto from = m_currentSelectingPosition ? m_currentSelectingPosition : m_currentCellPosition;
    if (!from || canNotMoveCell(from, direction))
        return;
    LatticeGridCellPosition next = *from;
    switch (direction) {
    case LatticeMoveDirection::left: next.columnIdx = from->columnIdx.value_or(0) - 1; break;
    case LatticeMoveDirection::right: next.columnIdx = from->columnIdx.value_or(0) + 1; break;
    case LatticeMoveDirection::up: next.rowIdx -= 1; break;
    case LatticeMoveDirection::down: next.rowIdx += 1; break;
    }
    setCurrentSelectingPosition(next);
    if (isVerticalDirection(direction))
        moveScrollByRow(direction, from->rowIdx);
    else
        moveScrollByColumn(direction, from->columnIdx);
}

void LatticeGridStateManager::moveSelectingCellByRowIdx(int rowIdx, LatticeMoveDirection direction) {
    if (!m_currentCellPosition || m_rows.isEmpty())
        return;
    rowIdx = std::clamp(rowIdx, 0, m_rows.length() - 1);
    const auto column = m_currentSelectingPosition ? m_currentSelectingPosition->columnIdx : m_currentCellPosition->columnIdx;
    setCurrentSelectingPosition(LatticeGridCellPosition{column, rowIdx});
    const int step = direction == LatticeMoveDirection::up ? -1 : 1;
    moveScrollByRow(direction, rowIdx - step);
}

void LatticeGridStateManager::moveSelectingCellToEdgeOfColumns(LatticeMoveDirection direction) {
    if (isVerticalDirection(direction) || m_isEditing || !m_currentCellPosition)
        return;
    const int rowIdx = m_currentSelectingPosition ? m_currentSelectingPosition->rowIdx : m_currentCellPosition->rowIdx;
    const int column = direction == LatticeMoveDirection::left ? 0 : m_columns.length() - 1;
    setCurrentSelectingPosition(LatticeGridCellPosition{column, rowIdx});
    if (m_scroll)
        m_scroll->jumpHorizontal(direction == LatticeMoveDirection::left ? 0 : m_scroll->maxScrollHorizontal());
}

void LatticeGridStateManager::moveSelectingCellToEdgeOfRows(LatticeMoveDirection direction) {
    if (!isVerticalDirection(direction) || m_isEditing || !m_currentCellPosition)
        return;
    const auto column = m_currentSelectingPosition ? m_currentSelectingPosition->columnIdx : m_currentCellPosition->columnIdx;
    const int rowIdx = direction == LatticeMoveDirection::up ? 0 : m_rows.length() - 1;
    setCurrentSelectingPosition(LatticeGridCellPosition{column, rowIdx});
    if (m_scroll)
        m_scroll->jumpVertical(direction == LatticeMoveDirection::up ? 0 : m_scroll->maxScrollVertical());
}

void LatticeGridStateManager::setCurrentCellByDirection(LatticeMoveDirection direction) {
    if (!m_currentCell)
        return;
    if (m_currentCellPosition && canNotMoveCell(m_currentCellPosition, direction)) {
        m_eventManager->addEvent(
            std::make_shared<LatticeGridCannotMoveCurrentCellEvent>(*m_currentCellPosition, direction));
        return;
    }
    if (!m_currentCellPosition)
        return;
    const auto target = cellPositionToMove(*m_currentCellPosition, direction);
    const LatticeColumnPtr col = target ? columnAtDisplayIndex(target->columnIdx.value_or(0)) : nullptr;
    if (!col || target->rowIdx < 0 || target->rowIdx >= m_rows.length())
        return;
    setCurrentCell(m_rows[target->rowIdx]->cell(col->field), target->rowIdx, true);
}

// ---- FocusState ----

void LatticeGridStateManager::setKeepFocus(bool flag, bool notify) {
    if (m_keepFocus == flag)
        return;
    m_keepFocus = flag;
    if (flag) {
        requestFocus(m_gridFocusNode);
    } else if (m_currentCell && m_callbacks.onCellSubmitted && m_isEditing) {
        // Leaving the grid reports the cell being edited as submitted (editing stays on).
        refuseUnreadableEdit();
        const LatticeRowPtr row = currentRow();
        const LatticeColumnPtr col = currentColumn();
        if (row && col && !col->readOnly && !col->isCellReadOnly(row.get(), m_currentCell))
            m_callbacks.onCellSubmitted(LatticeGridOnCellSubmittedEvent{col.get(), row, m_currentCell, m_currentCell->value()});
    }
    if (!notify)
        return;
    if (flag)
        notifyListenersOnPostFrame();
    else
        notifyListeners();
}

void LatticeGridStateManager::nextFocusOfColumnFilter(const LatticeColumn &column, bool reversed) {
    if (!column.enableFilterMenuItem)
        return;
    auto order = columnIndexesByShowFrozen();
    if (reversed)
        std::reverse(order.begin(), order.end());
    bool found = false;
    int before = -1;
    for (int k = 0; k < int(order.size()); ++k) {
        const LatticeColumnPtr &c = m_columns[order[size_t(k)]];
        if (!found) {
            if (c->key == column.key) {
                found = true;
                before = k;
            }
            continue;
        }
        if (!c->enableFilterMenuItem) {
            before = k;
            continue;
        }
        requestFocus(c->filterFocusNode);
        // Display index of the column before it in the walk.
        const int displayBefore = reversed ? int(order.size()) - 1 - before : before;
        moveScrollByColumn(reversed ? LatticeMoveDirection::left : LatticeMoveDirection::right, displayBefore);
        return;
    }
}
