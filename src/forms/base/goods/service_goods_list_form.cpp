#include "forms/base/goods/service_goods_list_form.h"

#include "forms/base/base_list_form.h"
#include "forms/base/goods/goods_list_grid_columns.h"
#include "forms/base/goods/goods_row_delete.h"
#include "nav/form_routes.h"
#include "model/goods/goods_list_columns.h"
#include "model/goods/goods_list_model.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/bill/info/service_goods_info_page.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_scroll_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
qint64 sglfRowId(const LatticeRowPtr &row) {
    bool ok = false;
    const qint64 id = row ? row->value(QStringLiteral("id")).toLongLong(&ok) : 0;
    return ok ? id : 0;
}

bool sglfSaved(const QVariant &v) { return v.isValid() && v.canConvert<GoodsListData>(); }
} // namespace

ServiceGoodsListForm::ServiceGoodsListForm(QWidget *parent) : QWidget(parent), m_model(new GoodsListModel(this)) {
    setObjectName(QStringLiteral("ServiceGoodsListForm"));
    auto *root = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    BaseListForm::addTitle(tools, goodslistcols::kServiceModuleId, true);
    m_search = BaseListForm::addSearch(tools, 220, "编号", "名称", [this](const QString &text) { setSearch(text); });
    m_gridCtrl = new FormGridController(this);
    BaseListForm::addExportPrint(tools, m_gridCtrl, tt(QStringLiteral("服务商品")));
    BaseListForm::addAddButton(tools, QStringLiteral("serviceGoodsAdd"), [this] { addGoods(); });
    root->addLayout(tools);

    FormGridParams gp;
    gp.columns = goodslistui::gridColumns(goodslistcols::serviceColumns());
    gp.controller = m_gridCtrl;
    gp.pageSize = goodslistcols::kServicePageSize;
    gp.saveConfigKey = QString::fromLatin1(goodslistcols::kServiceLayoutKey);
    gp.mode = LatticeGridMode::select;
    gp.actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify};
    gp.loadGridData = [this](int page, int size, std::optional<QString> field,
                             std::optional<bool> asc) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        const ScreenWork::Ticket self = work().alive();
        GoodsListModel *model = m_model;
        const std::optional<QList<GoodsListData>> rows =
            co_await self(model->loadPageData(page, size, goodslistcols::servicePageOptions(std::move(field), asc)));
        QList<nlohmann::ordered_json> maps;
        if (!rows)
            co_return maps;
        for (const GoodsListData &g : *rows)
            if (const auto map = GoodsListDataToJson(g))
                maps << *map;
        co_return maps;
    };
    gp.onModifyRow = [this](const LatticeRowPtr &row, int) { modifyRow(row); };
    gp.onDeleteRow = [this](const LatticeRowPtr &row) { deleteRow(row); };
    m_grid = new FormGrid(std::move(gp), this);
    root->addWidget(m_grid, 1);
}

ServiceGoodsListForm::~ServiceGoodsListForm() { delete m_grid; }

void ServiceGoodsListForm::reload() { m_gridCtrl->buildGridData(true); }

void ServiceGoodsListForm::setSearch(const QString &text) {
    m_model->searchText = text;
    reload();
}

QCoro::Task<void> ServiceGoodsListForm::addGoods() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> result = co_await self(Routes::inst().to(new ServiceGoodsInfoPage(std::nullopt)));
    if (!result.held() || !sglfSaved(result.answer()))
        co_return;
    reload();
    if (LatticeGridStateManager *state = m_gridCtrl->stateManager())
        if (LatticeGridScrollController *scroll = state->scroll())
            scroll->jumpVertical(0);
}

QCoro::Task<void> ServiceGoodsListForm::modifyRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const qint64 id = sglfRowId(row);
    if (!id)
        co_return;
    ToOptions options;
    options.barrierDismissible = true;
    const ScreenWork::Answer<QVariant> result = co_await self(Routes::inst().to(new ServiceGoodsInfoPage(id), options));
    if (result.held() && sglfSaved(result.answer()))
        reload();
}

QCoro::Task<void> ServiceGoodsListForm::deleteRow(LatticeRowPtr row) {
    const qint64 id = sglfRowId(row);
    const QString question = id ? ttArgs(QStringLiteral("确认删除【%s】"), {row->value(QStringLiteral("name")).toString()}) : QString();
    return deleteGoodsRow(work(), m_gridCtrl, std::move(row), id, question);
}

void ServiceGoodsListForm::applyDeleteResult(const LatticeRowPtr &row, int result) { showGoodsDeleteResult(m_gridCtrl, row, result); }

#include "moc_service_goods_list_form.cpp"
