#include "widgets/grid/lattice_grid/manager/lattice_grid_gesture_events.h"

#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <cmath>

void LatticeGridCellGestureEvent::handler(LatticeGridStateManager &s) {
    auto &cb = s.callbacks();
    switch (gestureType) {
    case LatticeGridGestureType::onTapUp: onTapUp(s); break;
    case LatticeGridGestureType::onLongPressTap:
        // A long press acts as a right click at the cell's bottom-left corner.
        if (cb.onRowSecondaryTap)
            cb.onRowSecondaryTap(LatticeGridOnRowSecondaryTapEvent{s.getRowByIdx(rowIdx), cell, offset});
        break;
    case LatticeGridGestureType::onDoubleTap:
        if (cb.onRowDoubleTap)
            cb.onRowDoubleTap(LatticeGridOnRowDoubleTapEvent{s.getRowByIdx(rowIdx), cell});
        break;
    case LatticeGridGestureType::onSecondaryTap:
        if (cb.onRowSecondaryTap)
            cb.onRowSecondaryTap(LatticeGridOnRowSecondaryTapEvent{s.getRowByIdx(rowIdx), cell, offset});
        break;
    default: break;
    }
}

void LatticeGridCellGestureEvent::onTapUp(LatticeGridStateManager &s) {
    if (!cell)
        return;
    if (s.callbacks().onCellTap)
        s.callbacks().onCellTap(LatticeGridOnCellTapEvent{cell, rowIdx});
    // The tap's handler replaced the rows: the cell is no longer the grid's.
    if (row && s.getRowByIdx(rowIdx) != row)
        return;
    if (s.mode() == LatticeGridMode::select || s.mode() == LatticeGridMode::selectWithOneTap) {
        if (s.isSelectingInteraction())
            selecting(s);
        else
            selectMode(s);
        return;
    }
    if (s.isCurrentCell(*cell)) {
        if (!s.isEditing()) {
            s.setKeepFocus(true);
            s.setEditing(true);
        }
        s.handleOnSelectedCell();
        return;
    }
    s.setCurrentCell(cell, rowIdx);
    if (s.mode() == LatticeGridMode::normal) {
        s.setKeepFocus(true);
        s.setEditing(true);
    }
}

void LatticeGridCellGestureEvent::selectMode(LatticeGridStateManager &s) {
    if (!s.isCurrentCell(*cell)) {
        s.setCurrentCell(cell, rowIdx);
        if (s.mode() != LatticeGridMode::selectWithOneTap)
            return;
    }
    s.handleOnSelected();
}

void LatticeGridCellGestureEvent::selecting(LatticeGridStateManager &s) {
    if (s.keyPressed().shift) {
        s.setCurrentSelectingPosition(LatticeGridCellPosition{column ? s.columnIndex(*column) : std::nullopt, rowIdx});
    } else if (s.keyPressed().ctrl) {
        s.toggleSelectingRow(rowIdx);
    }
}

void LatticeGridScrollUpdateEvent::handler(LatticeGridStateManager &s) {
    const QPointF directional = s.toDirectionalOffset(offset) + s.directionalScrollEdgeOffset();
    if (s.needMovingScroll(directional, LatticeMoveDirection::left))
        scroll(s, LatticeMoveDirection::left);
    else if (s.needMovingScroll(directional, LatticeMoveDirection::right))
        scroll(s, LatticeMoveDirection::right);
    else
        stopScroll(s);
}

void LatticeGridScrollUpdateEvent::scroll(LatticeGridStateManager &s, LatticeMoveDirection direction) {
    LatticeGridScrollController *sc = s.scroll();
    if (!sc || !sc->bodyRowsHorizontalViewport())
        return;
    if (sc->isBodyRowsHorizontalScrolling())
        return; // the running glide goes on
    const double target = direction == LatticeMoveDirection::left ? 0 : sc->maxScrollHorizontal();
    const double halfWidth = s.maxWidth().value_or(0) / 2;
    const double distance = std::fabs(target - sc->horizontalOffset());
    // Half the grid's width per second.
    const int ms = halfWidth > 0 ? std::max(1, int(distance / halfWidth * 1000)) : 1;
    sc->animateBodyRowsHorizontalLinear(target, ms);
}

void LatticeGridScrollUpdateEvent::stopScroll(LatticeGridStateManager &s) {
    if (LatticeGridScrollController *sc = s.scroll(); sc && sc->bodyRowsHorizontalViewport())
        sc->jumpHorizontal(sc->horizontalOffset());
}
