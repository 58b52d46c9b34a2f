#include "forms/base/goods/goods_row_delete.h"

#include "model/goods/goods_list_model.h"
#include "util/dialog_hooks.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

QCoro::Task<void> deleteGoodsRow(ScreenWork &work, FormGridController *grid, LatticeRowPtr row, qint64 id, QString question) {
    auto busy = work.once(slot::remove);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work.alive();
    if (!id)
        co_return;
    ConfirmRequest ask;
    ask.content = std::move(question);
    if (!(co_await self(DialogHooks::showConfirm(ask))).yes())
        co_return;
    const QList<qint64> one{id};
    // The grid is the screen's own: there while its ticket holds.
    if (const std::optional<int> result = co_await self(GoodsListModel::deleteGoods(one)))
        showGoodsDeleteResult(grid, row, *result);
}

void showGoodsDeleteResult(FormGridController *grid, const LatticeRowPtr &row, int result) {
    if (!row)
        return;
    if (result == 1)
        grid->deleteRow({row});
    else if (result == 2)
        grid->updateRow(nlohmann::ordered_json{{"status", 0}}, row);
}
