#include "forms/base/attr/attr_list_form.h"

#include "forms/form_routes.h"
#include "model/attr_model.h"
#include "model/attr_type_edit_state.h"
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

qint64 attrListTypeId(const LatticeRowPtr &row) {
    bool ok = false;
    const qint64 id = row ? row->value(QStringLiteral("id")).toLongLong(&ok) : 0;
    return ok ? id : 0;
}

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

AttrListForm::AttrListForm(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AttrListForm"));
    auto *col = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    ModuleTitleBarParams tp;
    tp.moduleId = kModuleId;
    tools->addWidget(new ModuleTitleBar(tp));
    tools->addStretch(1);
    m_controller = new FormGridController(this);
    ExportExcelButtonParams ep;
    ep.controller = m_controller;
    ep.title = tt(QString::fromUtf8(kAttrListTitle));
    tools->addWidget(exportExcelButton(ep));
    PrintReportButtonParams pp;
    pp.controller = m_controller;
    pp.title = ep.title;
    tools->addWidget(printReportButton(pp));
    auto *add = addBaseButton([this] { addType(); });
    add->setObjectName(QStringLiteral("attrAdd"));
    tools->addWidget(add);
    col->addLayout(tools);

    FormGridParams gp;
    gp.columns = attrListColumns();
    gp.controller = m_controller;
    gp.pageSize = kPageSize;
    gp.saveConfigKey = QStringLiteral("att_list_form");
    gp.actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify};
    gp.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) { return loadPage(page, size); };
    gp.onDeleteRow = [this](const LatticeRowPtr &row) { deleteRow(row); };
    gp.onModifyRow = [this](const LatticeRowPtr &row, int) { modifyRow(row); };
    gp.onRowDoubleTap = [this](const LatticeRowPtr &row, int) { modifyRow(row); };
    m_grid = new FormGrid(std::move(gp));
    col->addWidget(m_grid, 1);
}

AttrListForm::~AttrListForm() = default;

QCoro::Task<QList<nlohmann::ordered_json>> AttrListForm::loadPage(int page, int pageSize) {
    const ScreenWork::Ticket self = work().alive();
    const QList<AttrTypeData> types = co_await AttrModel::loadAttrType(page, pageSize);
    QList<nlohmann::ordered_json> maps;
    if (!self)
        co_return maps;
    if (page == 1)
        m_types.clear();
    for (const AttrTypeData &t : types) {
        maps << attrListRowMap(t);
        m_types.insert(t.id.value_or(0), t);
    }
    co_return maps;
}

std::optional<AttrTypeData> AttrListForm::typeOfRow(const LatticeRowPtr &row) const {
    const qint64 id = attrListTypeId(row);
    if (!id || !m_types.contains(id))
        return std::nullopt;
    return m_types.value(id);
}

QCoro::Task<void> AttrListForm::addType() {
    const ScreenWork::Ticket self = work().alive();
    ToOptions options;
    options.width = 600;
    const QVariant result = co_await Routes::inst().to(new AttrInfoPage(InfoAction::ADD, AttrTypeData{}), options);
    if (self && result.toBool())
        co_await m_controller->buildGridData(true);
}

QCoro::Task<void> AttrListForm::modifyRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<AttrTypeData> type = typeOfRow(row);
    if (!type)
        co_return;
    co_await Routes::inst().to(new AttrInfoPage(InfoAction::EDIT, *type));
    // Every change was stored as it was made: reload however the editor closed.
    if (self)
        co_await m_controller->buildGridData(true);
}

QCoro::Task<void> AttrListForm::deleteRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<AttrTypeData> type = typeOfRow(row);
    if (!type)
        co_return;
    if (co_await AttrTypeEditState::deleteType(*type) && self)
        co_await m_controller->buildGridData(true);
}

#include "moc_attr_list_form.cpp"
