#include "forms/base/unit_list_form.h"

#include "nav/form_routes.h"
#include "model/goods/unit_model.h"
#include "pages/base/unit/unit_info_page.h"
#include "util/language.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/list/context_menu.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
const char *const kUnitListLayoutKey = "unit_list_form";
const char *const kUnitListExportTitle = "规格资料";

std::vector<LatticeColumnPtr> unitListColumns() {
    LatticeColumnOptions name;
    name.width = 200;
    name.trueSort = true; // both sorted by the service over all units
    LatticeColumnOptions kind;
    kind.width = 100;
    kind.trueSort = true;
    kind.formatter = [](const LatticeCell &cell) { return QVariant(UnitListForm::unitTypeText(cell.value())); };
    LatticeColumnOptions specs;
    specs.width = 500;
    specs.enableSorting = false;
    LatticeColumnOptions id;
    id.hide = true;
    id.print = false;
    id.enableSorting = false;
    return {LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("单位名称")), LatticeColumnType::text(), name),
            LatticeColumn::create(QStringLiteral("unit_type"), tt(QStringLiteral("单位类型")), LatticeColumnType::text(), kind),
            LatticeColumn::create(QStringLiteral("spec_names"), tt(QStringLiteral("明细规格")), LatticeColumnType::text(), specs),
            LatticeColumn::create(QStringLiteral("id"), QString(), LatticeColumnType::text(), id)};
}

// A unit as a grid row; a unit the service sent without its default spec still shows.
std::optional<Json> unitRowMap(UnitData unit) {
    if (!unit.defaultSpecId)
        unit.defaultSpecId = 0;
    return UnitDataToJson(unit);
}

// The unit a page closed with (its map as JSON text), or none.
std::optional<UnitData> unitPageResult(const QVariant &result) {
    const Json map = Json::parse(result.toString().toStdString(), nullptr, false);
    return map.is_object() ? UnitDataFromJson(map) : std::nullopt;
}

// The editor's saved unit; none when it closed without one or the form went meanwhile.
QCoro::Task<std::optional<UnitData>> editUnit(ScreenWork::Ticket self, InfoAction action, std::optional<UnitData> unit) {
    const auto result = co_await self(Routes::inst().to(new UnitInfoPage(action, unit)));
    co_return result.held() ? unitPageResult(result.answer()) : std::nullopt;
}
} // namespace

UnitListForm::UnitListForm(QWidget *parent) : BaseListForm({.id = 103, .pageSize = 50}, parent) {
    setObjectName(QStringLiteral("UnitListForm"));
    auto *col = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    addTitle(tools, moduleId());
    addSearchBox(tools, 260);
    m_controller = new FormGridController(this);
    addExportPrint(tools, m_controller, tt(QString::fromUtf8(kUnitListExportTitle)));
    addAddButton(tools, QStringLiteral("addUnit"), [this] { addUnit(); });
    col->addLayout(tools);

    FormGridParams gp = pagedGrid(unitListColumns(), QString::fromLatin1(kUnitListLayoutKey));
    gp.actionColumns << ActionColumn::check;
    gp.loadGridData = [this](int page, int size, std::optional<QString> field, std::optional<bool> asc) {
        return loadPage(page, size, std::move(field), asc);
    };
    gp.onRowChecked = [this](const LatticeGridOnRowCheckedEvent &e) {
        const bool on = e.isChecked.value_or(false);
        if (e.isAll)
            m_selection.checkAll(on, shownIds());
        else if (const qint64 id = rowId(e.row))
            m_selection.checkRow(id, on);
    };
    gp.rightMenuBuilder = [this](const LatticeRowPtr &) { return menuEntries(); };
    m_grid = new FormGrid(std::move(gp));
    col->addWidget(m_grid, 1);
}

std::optional<UnitData> UnitListForm::unitOfRow(const LatticeRowPtr &row) const {
    return m_units.of(rowId(row));
}

QString UnitListForm::unitTypeText(const QVariant &value) {
    bool ok = false;
    const qint64 kind = value.toLongLong(&ok);
    if (!ok)
        return QString();
    switch (kind) {
    case 0:
        return tt(QStringLiteral("基本单位"));
    case 1:
        return tt(QStringLiteral("主副单位"));
    case 2:
        return tt(QStringLiteral("多规格"));
    case 3:
        return tt(QStringLiteral("多包装"));
    default:
        return QString();
    }
}

QCoro::Task<QList<Json>> UnitListForm::loadPage(int page, int pageSize, std::optional<QString> sortField,
                                                std::optional<bool> asc) {
    const ScreenWork::Ticket self = work().alive();
    UnitListQuery query;
    query.pageSize = pageSize;
    query.q = m_searchText;
    query.sortField = sortField;
    query.sortAsc = asc;
    const auto units = co_await self(UnitModel::loadList(page, query));
    QList<Json> maps;
    if (!units)
        co_return maps;
    // A new first page is a new list: the checks of the old one go with it.
    m_selection.pageLoaded(page);
    m_units.pageLoaded(page);
    for (const UnitData &u : *units)
        if (const std::optional<Json> map = unitRowMap(u)) {
            maps << *map;
            m_units.insert(u.id.value_or(0), u);
        }
    co_return maps;
}

QCoro::Task<void> UnitListForm::addUnit() {
    const ScreenWork::Ticket self = work().alive();
    UnitData blank;
    blank.id = 0;
    blank.name = QString();
    blank.unitType = 0;
    blank.defaultSpecId = 0;
    UnitDataSpecList spec;
    spec.id = 0;
    blank.specList = {spec};
    const std::optional<UnitData> saved = co_await editUnit(self, InfoAction::ADD, blank);
    if (const std::optional<Json> map = saved ? unitRowMap(*saved) : std::nullopt) {
        m_units.insert(saved->id.value_or(0), *saved);
        m_controller->insertRows({*map}, 0);
    }
}

QCoro::Task<void> UnitListForm::modifyRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<UnitData> unit = unitOfRow(row);
    if (!unit)
        co_return;
    const std::optional<UnitData> saved = co_await editUnit(self, InfoAction::EDIT, unit);
    if (const std::optional<Json> map = saved ? unitRowMap(*saved) : std::nullopt) {
        m_units.insert(saved->id.value_or(0), *saved);
        m_controller->updateRow(*map, row);
    }
}

QCoro::Task<void> UnitListForm::deleteRow(LatticeRowPtr row) {
    // A second press while this one runs (its question open or its request out) does nothing.
    const auto start = startRow(slot::remove, unitOfRow(row));
    if (!start)
        co_return;
    if ((co_await start->busy(UnitListSelection::deleteRow(start->record))).yes())
        co_await m_controller->buildGridData(true);
}

QCoro::Task<void> UnitListForm::deleteChecked() {
    // A second press while this one runs (its question open or its request out) does nothing.
    auto busy = work().once(slot::remove);
    if (!busy)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    if (!(co_await self(m_selection.deleteChecked())).yes())
        co_return;
    if (co_await self(m_controller->buildGridData(true)))
        update();
}

void UnitListForm::clearChecks() {
    m_controller->clearSelected();
    for (const LatticeRowPtr &r : m_controller->rows())
        if (r->checked && m_controller->stateManager())
            m_controller->stateManager()->setRowChecked(r, false, false);
    m_selection.clear();
    m_grid->update();
}

QList<QWidget *> UnitListForm::menuEntries() {
    const ScreenWork::Ticket self = work().alive();
    const auto entry = [self, this](const QString &text, std::function<void(UnitListForm *)> act) {
        return menuEntry(text, QStringLiteral("unitMenuEntry"), self, [this, act] { act(this); });
    };
    return {entry(tt(QStringLiteral("批量删除")), [](UnitListForm *f) { f->deleteChecked(); }),
            entry(tt(QStringLiteral("清空选择")), [](UnitListForm *f) { f->clearChecks(); })};
}

#include "moc_unit_list_form.cpp"
