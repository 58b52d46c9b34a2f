#include "forms/base/shop/shop_list_form.h"

#include "model/config/shop_model.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

std::vector<LatticeColumnPtr> shopListColumns() {
    LatticeColumnOptions name;
    name.width = 200;
    LatticeColumnOptions sys;
    sys.formatter = [](const LatticeCell &c) -> QVariant { return c.value().toBool() ? QStringLiteral("√") : QString(); };
    sys.skipCalc = true;
    return {LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("机构名称")), LatticeColumnType::text(), name),
            LatticeColumn::create(QStringLiteral("sys"), tt(QStringLiteral("系统")), LatticeColumnType::text(), sys)};
}


} // namespace

ShopListForm::ShopListForm(QWidget *parent) : BaseListForm({.id = 501, .pageSize = 50}, parent) {
    setObjectName(QStringLiteral("ShopListForm"));
    auto *col = new QVBoxLayout(this);
    addAddButton(addToolRow(col, moduleId()), QStringLiteral("add"), [this] { addShop(); });

    addGrid(col, shopListColumns(), QStringLiteral("shop_list_form"), pageSize(),
            [this](int page, int size) -> QCoro::Task<QList<Json>> {
                const auto q = this->pageQuery<ShopListQuery>(page, size);
                const QList<ShopListData> shops = co_await ShopModel::loadList(q);
                co_return recordRows(shops);
            });
}

QCoro::Task<SaveAnswer<ShopListData>> ShopListForm::postShopInfo(ShopListData record) {
    // One name asked and sent at a time: a second press while it runs does nothing.
    const ScreenWork::Busy busy = work().once(slot::save);
    if (!busy)
        co_return {};

    if (!DialogHooks::showInput)
        co_return {};
    InputRequest ask;
    ask.title = tt(QStringLiteral("请输入机构名称"));
    ask.centredTitle = true;
    ask.initial = record.name;
    ask.maxLength = 20;
    ask.autoSelection = false;
    const std::optional<QString> name = co_await DialogHooks::showInput(std::move(ask));
    if (!name)
        co_return {};
    co_return co_await ShopModel::saveInfo(*name, record.id);
}

QCoro::Task<void> ShopListForm::addShop() {
    const ScreenWork::Ticket self = work().alive();
    const ShopListData fresh;
    const auto saved = co_await self(postShopInfo(fresh));
    if (!saved || !saved->accepted)
        co_return;
    if (saved->record)
        m_controller->appendRows({recordRow(*saved->record)});
    else
        m_controller->buildGridData(true); // stored, but not sent back: shown from page 1
}

QCoro::Task<void> ShopListForm::modifyRow(LatticeRowPtr row) {
    const std::optional<ShopListData> record = rowRecord<ShopListData>(row);
    if (!record)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const auto saved = co_await self(postShopInfo(*record));
    if (!saved || !saved->accepted)
        co_return;
    if (saved->record)
        m_controller->updateRow(recordRow(*saved->record), row);
    else
        m_controller->buildGridData(true);
}

QCoro::Task<void> ShopListForm::deleteRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    RowDelete how;
    // The question is the service's own wording, not translated.
    how.question = [](const QString &name) { return QStringLiteral("确认删除【") + name + QStringLiteral("】"); };
    how.remove = [](qint64 id) { return ShopModel::deleteData(id); };
    if ((co_await self(deleteNamedRow(row, std::move(how)))).yes())
        m_controller->deleteRow({row});
}

#include "moc_shop_list_form.cpp"
