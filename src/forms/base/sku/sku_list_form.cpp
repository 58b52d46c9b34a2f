#include "forms/base/sku/sku_list_form.h"

#include "nav/form_routes.h"
#include "model/goods/sku_group_edit_state.h"
#include "model/goods/sku_model.h"
#include "pages/base/sku/sku_info_page.h"
#include "util/dialog_hooks.h"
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
// A group as a grid row; keys the service left out are written empty.
nlohmann::ordered_json skuListRowMap(const SkuGroupData &group) {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    map["group_name"] = group.groupName.value_or(QString()).toStdString();
    map["sku_str"] = group.skuStr.value_or(QString()).toStdString();
    map["group_id"] = group.groupId.value_or(0);
    return map;
}
} // namespace

SkuListForm::SkuListForm(qint64 typeId, QWidget *parent)
    : BaseListForm({.id = typeId == 2 ? 105 : 106, .pageSize = 50}, parent), m_typeId(typeId), m_typeName(SkuGroupEditState::typeNameOf(typeId)) {
    setObjectName(QStringLiteral("SkuListForm"));
    auto *col = new QVBoxLayout(this);
    m_controller = new FormGridController(this);
    m_toolRow = new QWidget;
    m_tools = new QHBoxLayout(m_toolRow);
    m_tools->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_toolRow);
    buildTools();

    LatticeColumnOptions name;
    name.width = 200;
    name.enableSorting = false;
    LatticeColumnOptions items;
    items.width = 600;
    items.enableSorting = false;
    FormGridParams gp = pagedGrid({LatticeColumn::create(QStringLiteral("group_name"),
                                                         Language::trans(m_typeName) + QLatin1Char(' ') + tt(QStringLiteral("组名称")),
                                                         LatticeColumnType::text(), name),
                                   LatticeColumn::create(QStringLiteral("sku_str"), tt(QStringLiteral("明细")),
                                                         LatticeColumnType::text(), items)},
                                  QStringLiteral("sku_list_form"));
    gp.loadGridData = [this](int page, int size, std::optional<QString>, std::optional<bool>) { return loadPage(page, size); };
    m_grid = new FormGrid(std::move(gp));
    col->addWidget(m_grid, 1);
}

SkuListForm::~SkuListForm() = default;

QString SkuListForm::exportTitle() const { return Language::trans(m_typeName); }

QString SkuListForm::printTitle() const { return Language::trans(m_typeName) + QLatin1Char(' ') + tt(QStringLiteral("列表")); }

void SkuListForm::buildTools() {
    while (QLayoutItem *item = m_tools->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    ModuleTitleBarParams tp;
    tp.moduleId = moduleId();
    tp.title = Language::trans(m_typeName);
    const ScreenWork::Ticket self = work().alive();
    tp.onTap = [self, this] {
        if (self)
            this->renameType();
    };
    auto *title = new ModuleTitleBar(tp);
    title->setObjectName(QStringLiteral("skuTypeTitle"));
    m_tools->addWidget(title);
    m_tools->addStretch(1);
    ExportExcelButtonParams ep;
    ep.controller = m_controller;
    ep.title = exportTitle();
    auto *exportButton = exportExcelButton(ep);
    exportButton->setObjectName(QStringLiteral("skuExport"));
    m_tools->addWidget(exportButton);
    PrintReportButtonParams pp;
    pp.controller = m_controller;
    pp.title = printTitle();
    auto *print = new PrintReportButton(pp);
    print->setObjectName(QStringLiteral("skuPrint"));
    m_tools->addWidget(print);
    auto *add = addBaseButton([self, this] {
        if (self)
            this->addGroup();
    });
    add->setObjectName(QStringLiteral("skuAdd"));
    m_tools->addWidget(add);
}

QCoro::Task<QList<nlohmann::ordered_json>> SkuListForm::loadPage(int page, int pageSize) {
    const ScreenWork::Ticket self = work().alive();
    const auto groups = co_await self(SkuModel::loadGroupList(page, pageSize, m_typeId));
    if (!groups)
        co_return {};
    co_return m_groups.take(page, *groups, skuListRowMap, [](const SkuGroupData &g) { return g.groupId.value_or(0); });
}

std::optional<SkuGroupData> SkuListForm::groupOfRow(const LatticeRowPtr &row) const {
    return m_groups.of(rowId(row, QStringLiteral("group_id")));
}

QCoro::Task<void> SkuListForm::addGroup() {
    const ScreenWork::Ticket self = work().alive();
    SkuGroupData blank;
    blank.groupName = tt(QStringLiteral("未命名"));
    const auto result = co_await self(Routes::inst().to(new SkuInfoPage(blank, InfoAction::ADD, m_typeId, m_typeName)));
    if (result.held() && result.answer().toBool())
        co_await m_controller->buildGridData(true);
}

QCoro::Task<void> SkuListForm::modifyRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<SkuGroupData> group = groupOfRow(row);
    if (!group)
        co_return;
    ToOptions options;
    options.height = 640;
    const auto result =
        co_await self(Routes::inst().to(new SkuInfoPage(*group, InfoAction::EDIT, m_typeId, m_typeName), options));
    if (result.held() && result.answer().toBool())
        co_await m_controller->buildGridData(true);
}

QCoro::Task<void> SkuListForm::deleteRow(LatticeRowPtr row) {
    // A second press while this one runs (its question open or its request out) does nothing.
    const auto start = startRow(slot::remove, groupOfRow(row));
    if (!start)
        co_return;
    const SkuGroupData &group = start->record;
    ConfirmRequest ask;
    ask.content = ttArgs(QStringLiteral("确认删除【%s】及其所有的明细"), {group.groupName.value_or(QString())});
    if (!(co_await start->busy(DialogHooks::showConfirm(ask))).yes())
        co_return;
    if (co_await start->busy(SkuModel::deleteSkuGroup(m_typeId, group.groupId.value_or(0))))
        co_await m_controller->buildGridData(true);
}

QCoro::Task<void> SkuListForm::renameType() {
    const ScreenWork::Ticket self = work().alive();
    InputRequest ask;
    ask.title = tt(QStringLiteral("请修改SKU类型名称"));
    ask.initial = m_typeName;
    ask.maxLength = 20;
    const auto answer = co_await self(DialogHooks::showInput(ask));
    if (!answer)
        co_return;
    const std::optional<QString> &name = answer;
    const QString oldName = m_typeName;
    // The firm's names follow only once the service took the new one.
    if (!(co_await self(SkuGroupEditState::renameType(m_typeId, oldName, *name))).yes())
        co_return;
    m_typeName = *name;
    buildTools();
    update();
}

#include "moc_sku_list_form.cpp"
