#include "forms/base/warehouse/warehouse_list_form.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "model/stock/warehouse_model.h"
#include "pages/base/warehouse/warehouse_info_page.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

std::vector<LatticeColumnPtr> warehouseListColumns() {
    const auto T = [](const char *s) { return tt(QString::fromUtf8(s)); };
    LatticeColumnOptions plain;
    LatticeColumnOptions address;
    address.width = 200;
    LatticeColumnOptions created;
    created.width = 130;
    LatticeColumnOptions status;
    status.formatter = [](const LatticeCell &c) -> QVariant {
        return c.value().toLongLong() == 1 ? tt(QStringLiteral("启用")) : tt(QStringLiteral("停用"));
    };
    LatticeColumnOptions byDefault;
    byDefault.formatter = [](const LatticeCell &c) -> QVariant {
        const bool isDefault = Firm::config && Firm::config->defaultWhseId &&
                               c.value().toLongLong() == *Firm::config->defaultWhseId;
        return isDefault ? QStringLiteral("√") : QString();
    };
    byDefault.skipCalc = true;
    return {LatticeColumn::create(QStringLiteral("name"), T("仓库名称"), LatticeColumnType::text(), plain),
            LatticeColumn::create(QStringLiteral("tel"), T("联系电话"), LatticeColumnType::text(), plain),
            LatticeColumn::create(QStringLiteral("address"), T("地址"), LatticeColumnType::text(), address),
            LatticeColumn::create(QStringLiteral("create_time"), T("创建时间"), LatticeColumnType::dateTime(), created),
            LatticeColumn::create(QStringLiteral("status"), T("状态"), LatticeColumnType::text(), status),
            LatticeColumn::create(QStringLiteral("id"), T("系统默认仓库"), LatticeColumnType::text(), byDefault)};
}

std::optional<WhseData> warehousePageResult(const QVariant &result) {
    if (!result.canConvert<WhseData>())
        return std::nullopt;
    return result.value<WhseData>();
}

// Stored, but the service sent no record back: the list is shown again from page 1.
bool warehouseSavedWithoutRecord(const QVariant &result) {
    return result.typeId() == QMetaType::QString && result.toString() == QLatin1String(WarehouseInfoPage::kSavedWithoutRecord);
}

} // namespace

WarehouseListForm::WarehouseListForm(QWidget *parent) : BaseListForm({.id = 401, .pageSize = 50}, parent) {
    setObjectName(QStringLiteral("WarehouseListForm"));
    auto *col = new QVBoxLayout(this);
    QHBoxLayout *bar = addToolRow(col, moduleId());
    addSearchBox(bar, 160, "仓库名称", "联系电话");
    addAddButton(bar, QStringLiteral("add"), [this] { addWarehouse(); });

    addGrid(col, warehouseListColumns(), QStringLiteral("warehouse_list_form"), pageSize(),
            [this](int page, int size) -> QCoro::Task<QList<Json>> {
                const auto q = this->pageQuery<WarehouseListQuery>(page, size);
                const QList<WhseData> rows = co_await WarehouseModel::loadList(q);
                co_return recordRows(rows);
            });
}

QCoro::Task<void> WarehouseListForm::addWarehouse() {
    const ScreenWork::Ticket self = work().alive();
    const auto result = co_await self(Routes::inst().to(new WarehouseInfoPage()));
    if (!result.held())
        co_return;
    if (const std::optional<WhseData> saved = warehousePageResult(result.answer()))
        m_controller->insertRows({recordRow(*saved)}, 0);
    else if (warehouseSavedWithoutRecord(result.answer()))
        m_controller->buildGridData(true);
}

QCoro::Task<void> WarehouseListForm::modifyRow(LatticeRowPtr row) {
    const std::optional<WhseData> record = rowRecord<WhseData>(row);
    if (!record)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const auto result = co_await self(Routes::inst().to(new WarehouseInfoPage(record)));
    if (!result.held())
        co_return;
    if (const std::optional<WhseData> saved = warehousePageResult(result.answer()))
        m_controller->updateRow(recordRow(*saved), row);
    else if (warehouseSavedWithoutRecord(result.answer()))
        m_controller->buildGridData(true);
}

QCoro::Task<void> WarehouseListForm::deleteRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    RowDelete how;
    how.refusal = [](qint64 id, const QString &name) { return WarehouseModel::deleteGuard(id, name); };
    how.question = [](const QString &name) { return ttArgs(QStringLiteral("确认删除仓库【%s】"), {name}); };
    how.remove = [](qint64 id) { return WarehouseModel::deleteData(id); };
    if ((co_await self(deleteNamedRow(row, std::move(how)))).yes())
        m_controller->deleteRow({row});
}

#include "moc_warehouse_list_form.cpp"
