#include "forms/base/attr/attr_list_form.h"

#include "nav/form_routes.h"
#include "model/goods/attr_model.h"
#include "model/goods/attr_type_edit_state.h"
#include "pages/base/attribute/attr_info_page.h"
#include "util/language.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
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
const char *const kAttrListTitle = "属性资料";

nlohmann::ordered_json attrListRowMap(const AttrTypeData &type) {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["name"] = type.name.value_or(QString()).toStdString();
    map["multi"] = type.multi;
    map["attr_names"] = type.attrNames.value_or(QString()).toStdString();
    map["id"] = type.id.value_or(0);
    return map;
}

std::vector<LatticeColumnPtr> attrListColumns() {
    LatticeColumnOptions name;
    name.width = 200;
    name.enableSorting = false;
    LatticeColumnOptions multi;
    multi.width = 140;
    multi.enableSorting = false;
    multi.formatter = [](const LatticeCell &cell) {
        return QVariant(cell.value().toBool() ? tt(QStringLiteral("多选")) : tt(QStringLiteral("单选")));
    };
    LatticeColumnOptions details;
    details.width = 600;
    details.enableSorting = false;
    return {LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("类型名称")), LatticeColumnType::text(), name),
            LatticeColumn::create(QStringLiteral("multi"), tt(QStringLiteral("多选属性")), LatticeColumnType::text(), multi),
            LatticeColumn::create(QStringLiteral("attr_names"), tt(QStringLiteral("明细")), LatticeColumnType::text(), details)};
}
} // namespace

AttrListForm::AttrListForm(QWidget *parent) : BaseListForm({.id = 107, .pageSize = 50}, parent) {
    setObjectName(QStringLiteral("AttrListForm"));
    auto *col = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    addTitle(tools, moduleId());
    m_controller = new FormGridController(this);
    addExportPrint(tools, m_controller, tt(QString::fromUtf8(kAttrListTitle)));
    addAddButton(tools, QStringLiteral("attrAdd"), [this] { addType(); });
    col->addLayout(tools);

    FormGridParams gp = pagedGrid(attrListColumns(), QStringLiteral("att_list_form"));
    gp.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) { return loadPage(page, size); };
    m_grid = new FormGrid(std::move(gp));
    col->addWidget(m_grid, 1);
}

QCoro::Task<QList<nlohmann::ordered_json>> AttrListForm::loadPage(int page, int pageSize) {
    const ScreenWork::Ticket self = work().alive();
    const auto types = co_await self(AttrModel::loadAttrType(page, pageSize));
    if (!types)
        co_return {};
    co_return m_types.take(page, *types, attrListRowMap, [](const AttrTypeData &t) { return t.id.value_or(0); });
}

std::optional<AttrTypeData> AttrListForm::typeOfRow(const LatticeRowPtr &row) const { return m_types.of(rowId(row)); }

QCoro::Task<void> AttrListForm::addType() {
    // One new type's editor at a time: a second press while it is open does nothing.
    const ScreenWork::Busy busy = work().once(slot::add);
    if (!busy)
        co_return;
    ToOptions options;
    options.width = 600;
    auto *page = new AttrInfoPage(InfoAction::ADD, AttrTypeData());
    const auto result = co_await busy(Routes::inst().to(page, options));
    if (result.held() && result.answer().toBool())
        co_await m_controller->buildGridData(true);
}

QCoro::Task<void> AttrListForm::modifyRow(LatticeRowPtr row) {
    const auto start = startRow(slot::open, typeOfRow(row));
    if (!start)
        co_return;
    // Every change was stored as it was made: reload however the editor closed.
    if ((co_await start->busy(Routes::inst().to(new AttrInfoPage(InfoAction::EDIT, start->record)))).held())
        co_await m_controller->buildGridData(true);
}

QCoro::Task<void> AttrListForm::deleteRow(LatticeRowPtr row) {
    // A second press while this one runs (its question open or its request out) does nothing.
    const auto start = startRow(slot::remove, typeOfRow(row));
    if (!start)
        co_return;
    if ((co_await start->busy(AttrTypeEditState::deleteType(start->record))).yes())
        co_await m_controller->buildGridData(true);
}

#include "moc_attr_list_form.cpp"
