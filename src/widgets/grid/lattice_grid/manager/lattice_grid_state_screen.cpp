// The state parts the grid's screen reads: the rebuilt configuration, the picker callbacks,
// the row at an index, and the geometry of the edge zones a dragged column scrolls in.
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

void LatticeGridStateManager::applyConfiguration(const LatticeGridConfiguration &configuration) {
    m_configuration = configuration;
    notifyListeners();
}

void LatticeGridStateManager::handleOnSelected() {
    if (m_mode != LatticeGridMode::select && m_mode != LatticeGridMode::selectWithOneTap)
        return;
    if (m_callbacks.onSelected)
        m_callbacks.onSelected(LatticeGridOnSelectedEvent{currentRow(), m_currentCell});
}

void LatticeGridStateManager::handleOnSelectedCell() {
    if (!m_callbacks.onSelectedCell)
        return;
    const LatticeRowPtr row = currentRow();
    if (row && m_currentCell && m_currentCellPosition)
        m_callbacks.onSelectedCell(LatticeGridOnSelectedCellEvent{row});
}

LatticeRowPtr LatticeGridStateManager::getRowByIdx(int rowIdx) const {
    if (rowIdx < 0 || rowIdx >= m_rows.length())
        return nullptr;
    return m_rows[rowIdx];
}

std::optional<QPointF> LatticeGridStateManager::gridGlobalOffset() const {
    if (!m_gridGlobalOffset && m_gridGlobalOffsetProvider)
        m_gridGlobalOffset = m_gridGlobalOffsetProvider();
    return m_gridGlobalOffset;
}

double LatticeGridStateManager::bodyTopOffset() const {
    const double header = showHeader() ? m_measuredHeaderHeight.value_or(31) : 0;
    return gridGlobalOffset().value_or(QPointF()).y() + header + 1 + columnGroupHeight() + columnHeight() +
           columnFilterHeight();
}

bool LatticeGridStateManager::needMovingScroll(QPointF offset, LatticeMoveDirection direction) const {
    if (m_selectingMode == LatticeGridSelectingMode::none)
        return false;
    switch (direction) {
    case LatticeMoveDirection::left: return offset.x() < bodyLeftScrollOffset();
    case LatticeMoveDirection::right: return offset.x() > bodyRightScrollOffset();
    case LatticeMoveDirection::up: return offset.y() < bodyUpScrollOffset();
    case LatticeMoveDirection::down: return offset.y() > bodyDownScrollOffset();
    }
    return false;
}

QPointF LatticeGridStateManager::toDirectionalOffset(QPointF offset) const {
    if (isLTR())
        return offset;
    const double gridX = gridGlobalOffset().value_or(QPointF()).x();
    return QPointF(m_maxWidth.value_or(0) + gridX - offset.x(), offset.y());
}

QPointF LatticeGridStateManager::directionalScrollEdgeOffset() const {
    if (isLTR())
        return QPointF();
    return QPointF(gridGlobalOffset().value_or(QPointF()).x(), 0);
}
