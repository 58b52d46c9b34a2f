#pragma once
// The records the grid hands to the form that owns it, and the form's callbacks.
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_configuration.h"
#include "widgets/grid/lattice_grid/manager/lattice_key_manager_event.h"

#include <QCoroTask>
#include <QPointF>
#include <QVariantMap>
#include <functional>
#include <optional>

class LatticeGridStateManager;

// A cell's place: column index in the display order of the visible columns, row index in the
// shown rows. Compared by value.
struct LatticeGridCellPosition {
    std::optional<int> columnIdx;
    int rowIdx = 0;
    bool operator==(const LatticeGridCellPosition &o) const = default;
};
inline size_t qHash(const LatticeGridCellPosition &p, size_t seed = 0) {
    return qHashMulti(seed, p.columnIdx.value_or(-1), p.rowIdx);
}

struct LatticeGridOnLoadedEvent {
    LatticeGridStateManager *stateManager = nullptr;
};
struct LatticeGridOnChangedEvent {
    int columnIdx = 0;
    LatticeColumn *column = nullptr;
    int rowIdx = 0;
    LatticeRowPtr row;
    QVariant value;
    QVariant oldValue;
    std::optional<QPointF> offset; // bottom-left of the editor that made the change
};
struct LatticeGridOnSelectedEvent {
    LatticeRowPtr row;
    LatticeCell *cell = nullptr;
};
struct LatticeGridOnSortedEvent {
    LatticeColumn *column = nullptr;
    LatticeColumnSort oldSort = LatticeColumnSort::none;
};
// One row (isAll false: row and checked) or all rows (isAll true: checked).
struct LatticeGridOnRowCheckedEvent {
    bool isAll = false;
    LatticeRowPtr row;
    std::optional<int> rowIdx;
    std::optional<bool> isChecked;
};
struct LatticeGridOnRowDoubleTapEvent {
    LatticeRowPtr row;
    LatticeCell *cell = nullptr;
};
struct LatticeGridOnRowSecondaryTapEvent {
    LatticeRowPtr row;
    LatticeCell *cell = nullptr;
    QPointF offset;
};
struct LatticeGridOnCellSubmittedEvent {
    LatticeColumn *column = nullptr;
    LatticeRowPtr row;
    LatticeCell *cell = nullptr;
    QVariant value;
};
struct LatticeGridOnSelectedCellEvent {
    LatticeRowPtr row;
};
struct LatticeGridOnCellTapEvent {
    LatticeCell *cell = nullptr;
    int rowIdx = 0;
};
struct LatticeGridOnFocusedCellEvent {
    LatticeColumn *column = nullptr;
    LatticeRowPtr row;
    LatticeCell *cell = nullptr;
    std::optional<QPointF> offset; // bottom-left of the editor on the screen
};
struct LatticeRowColorContext {
    LatticeRowPtr row;
    int rowIdx = 0;
    LatticeGridStateManager *stateManager = nullptr;
};

// Callbacks of the owning form; every one may be empty.
struct LatticeGridCallbacks {
    std::function<void(const LatticeGridOnChangedEvent &)> onChanged;
    std::function<void(const LatticeGridOnSelectedEvent &)> onSelected;
    std::function<void(const LatticeGridOnSortedEvent &)> onSorted;
    std::function<void(const LatticeGridOnRowCheckedEvent &)> onRowChecked;
    std::function<void(const LatticeGridOnRowDoubleTapEvent &)> onRowDoubleTap;
    std::function<void(const LatticeGridOnRowSecondaryTapEvent &)> onRowSecondaryTap;
    std::function<QColor(const LatticeRowColorContext &)> rowColorCallback;
    std::function<void(const LatticeGridOnCellSubmittedEvent &)> onCellSubmitted;
    std::function<void(const LatticeGridOnSelectedCellEvent &)> onSelectedCell;
    std::function<void(const LatticeGridOnCellTapEvent &)> onCellTap;
    std::function<void(const LatticeGridOnFocusedCellEvent &)> onFocusedCell;
    std::function<void(LatticeColumn *)> onColumnResized;
    std::function<void(LatticeColumn *moved, LatticeColumn *target)> onColumnsMoved;
    std::function<void()> onLeftFrozenButton;
    std::function<void()> onAddRow;
    // The form sees every key first; the grid handles a key only when this answers true.
    std::function<QCoro::Task<bool>(const LatticeKeyManagerEvent &)> onKeyPressed;
    // Set through the state manager's setters after construction as well.
    std::function<std::optional<LatticeTextStyle>(const LatticeRow &)> onRowTextColorCallback;
    std::function<double(const LatticeColumn &)> onColumnTotalCallback;
    std::function<void(LatticeColumn *, LatticeColumnSort)> onColumnSortCallback;
    std::function<QCoro::Task<QList<QVariantMap>>(LatticeColumn *)> onGetSelectColumnListCallback;
};
