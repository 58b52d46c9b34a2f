#pragma once
// The column sets of the goods-bill grids: the goods grid of every goods bill and the
// finished-goods grid of a production bill. Built once per form from the firm session as it
// is at that moment; the lists are new on every call and owned by the caller.
#include "entity/bill/bill_type.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"

#include <functional>
#include <optional>
#include <vector>

// What the buttons inside cells ask of the form that built the columns. The form hands its
// own handlers over, so a cell reaches the form it belongs to whatever tab is selected now.
// ctrlId 1 is the goods grid, 2 the finished-goods grid.
struct GoodsBillCellEvents {
    std::function<void(int ctrlId, LatticeCell *cell)> multiGoodsSelect; // the multi-select goods window
    std::function<void(int ctrlId, LatticeCell *cell)> openSnInput;      // the serial-number input
};

// The goods grid of a goods bill type; billId is none while the bill is new.
std::vector<LatticeColumnPtr> getGoodsBillColumns(BillType typeId, std::optional<qint64> billId,
                                                  GoodsBillCellEvents events = {});
// The finished-goods grid of a production bill (the form passes type 11).
std::vector<LatticeColumnPtr> getGoodsBillExpandColumns(BillType typeId, GoodsBillCellEvents events = {});
