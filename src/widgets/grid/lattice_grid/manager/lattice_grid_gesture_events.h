#pragma once
// Events the grid's screen posts: pointer gestures on a cell, and the pointer position while
// a column title is dragged (the body scrolls when it nears an edge).
#include "widgets/grid/lattice_grid/manager/lattice_grid_events.h"

#include <QPointF>

enum class LatticeGridGestureType { onTapDown, onTapUp, onLongPressTap, onDoubleTap, onSecondaryTap };

class LatticeGridCellGestureEvent : public LatticeGridEvent {
public:
    LatticeGridCellGestureEvent(LatticeGridGestureType gestureType, QPointF offset, LatticeCell *cell,
                                LatticeColumnPtr column, int rowIdx, LatticeRowPtr row = {})
        : gestureType(gestureType), offset(offset), cell(cell), column(std::move(column)), rowIdx(rowIdx),
          row(std::move(row)) {}
    LatticeGridGestureType gestureType;
    QPointF offset; // window position of the pointer
    LatticeCell *cell;
    LatticeColumnPtr column;
    int rowIdx;
    // The cell's row, kept alive while a callback may rebuild the rows.
    LatticeRowPtr row;
    void handler(LatticeGridStateManager &stateManager) override;

private:
    void onTapUp(LatticeGridStateManager &stateManager);
    void selectMode(LatticeGridStateManager &stateManager);
    void selecting(LatticeGridStateManager &stateManager);
};

enum class LatticeGridScrollUpdateDirection { all, horizontal, vertical };

// Leading-throttled: the first pointer move passes, further ones are dropped for 10 ms.
class LatticeGridScrollUpdateEvent : public LatticeGridEvent {
public:
    explicit LatticeGridScrollUpdateEvent(QPointF offset,
                                          LatticeGridScrollUpdateDirection direction = LatticeGridScrollUpdateDirection::horizontal)
        : LatticeGridEvent(LatticeGridEventType::throttleLeading, 10), offset(offset), direction(direction) {}
    QPointF offset; // window position of the pointer
    LatticeGridScrollUpdateDirection direction;
    static bool isHorizontal(LatticeGridScrollUpdateDirection d) {
        return d == LatticeGridScrollUpdateDirection::all || d == LatticeGridScrollUpdateDirection::horizontal;
    }
    static bool isVertical(LatticeGridScrollUpdateDirection d) {
        return d == LatticeGridScrollUpdateDirection::all || d == LatticeGridScrollUpdateDirection::vertical;
    }
    void handler(LatticeGridStateManager &stateManager) override;
    // Stops the body where it is.
    static void stopScroll(LatticeGridStateManager &stateManager);

private:
    static void scroll(LatticeGridStateManager &stateManager, LatticeMoveDirection direction);
};
