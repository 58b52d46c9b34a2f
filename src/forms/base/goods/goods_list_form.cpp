#include "forms/base/goods/goods_list_form.h"

#include "forms/base/base_list_form.h"
#include "forms/base/goods/goods_list_grid_columns.h"
#include "forms/base/goods/goods_row_delete.h"
#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/report_grid_tools.h"
#include "model/goods/goods_list_drawer_data.h"
#include "model/goods/goods_list_model.h"
#include "pages/base/goods/goods_edit_page.h"
#include "pages/base/goods/goods_info_page.h"
#include "pages/base/goods/goods_list_filter.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_scroll_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/goods_class_tree_panel.h"
#include "widgets/tovana/module_icon.h"

#include <QHash>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
using GlfJson = nlohmann::ordered_json;

qint64 glfRowId(const LatticeRowPtr &row) {
    bool ok = false;
    const qint64 id = row ? row->value(QStringLiteral("id")).toLongLong(&ok) : 0;
    return ok ? id : 0;
}

std::optional<GoodsListData> glfRecord(const QVariant &v) {
    if (!v.isValid() || !v.canConvert<GoodsListData>())
        return std::nullopt;
    return v.value<GoodsListData>();
}

ExCheckBox *glfSwitch(const char *label, const char *tip, bool value, std::function<void(bool)> onChanged,
                      const char *name, QWidget *parent) {
    ExCheckBoxParams p;
    p.text = tt(QString::fromUtf8(label));
    p.value = value;
    p.onChanged = std::move(onChanged);
    auto *box = new ExCheckBox(p, parent);
    box->setToolTip(tt(QString::fromUtf8(tip)));
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

GoodsListForm::GoodsListForm(int mall, QWidget *parent)
    : QWidget(parent), m_mall(mall == 1), m_model(new GoodsListModel(this)) {
    setObjectName(QStringLiteral("GoodsListForm"));
    m_expandSku = SpUtil::getBool(QString::fromLatin1(goodslistcols::kCheckMapKey), false);
    m_classWidth = SpUtil::getDouble(QString::fromLatin1(goodslistcols::kClassWidthKey), 260);
    const QString filterKey = QString::fromLatin1(m_mall ? GoodsListDrawerData::kMallGoodsListKey
                                                         : GoodsListDrawerData::kGoodsListKey);
    m_model->drawerData = std::make_shared<GoodsListDrawerData>(GoodsListDrawerData::load(filterKey));

    m_config = goodslistcols::currentConfig(m_mall, m_expandSku);
    m_tabCols = goodslistui::gridColumns(goodslistcols::listColumns(m_config));
    m_stockCols = goodslistui::gridColumns(goodslistcols::stockColumns(m_config));

    auto *root = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    ModuleTitleBarParams tp;
    tp.moduleId = goodslistcols::moduleId(m_mall);
    tools->addWidget(new ModuleTitleBar(tp, this), 1);
    m_search = addToolSearch(tools, 160, findHint("货号", "品名"), [this](const QString &text) { setSearch(text); }, this);
    m_expandBox = glfSwitch("明细", "勾选后，按照货品的sku明细展开，分多行显示", m_expandSku,
                            [this](bool on) { setExpandSku(on); }, "goodsListExpandSku", this);
    tools->addWidget(m_expandBox);
    m_stockBox = glfSwitch("库存分布", "勾选后将横向展开货品分布在多个仓库的库存", false,
                           [this](bool on) { setShowStock(on); }, "goodsListShowStock", this);
    tools->addWidget(m_stockBox);
    ExIconButton *filter = filterButton([this] { openFilter(); });
    filter->setObjectName(QStringLiteral("goodsListFilter"));
    tools->addWidget(filter);
    m_gridCtrl = new FormGridController(this);
    if (!m_mall) {
        ExIconButtonParams ip;
        ip.text = tt(QStringLiteral("货品excel导入"));
        ip.onPressed = [this] { openImport(); };
        auto *import = new ExIconButton(ip, this);
        import->setObjectName(QStringLiteral("goodsListImport"));
        addPrintAndExport(tools, m_gridCtrl, tt(QStringLiteral("货品资料")), import);
    }
    const auto toolButton = [this, tools](const char *text, const char *name, std::function<void()> act) {
        ExIconButtonParams bp;
        bp.text = tt(QString::fromUtf8(text));
        bp.onPressed = std::move(act);
        auto *b = new ExIconButton(bp, this);
        b->setObjectName(QString::fromLatin1(name));
        tools->addWidget(b);
    };
    if (!m_mall) {
        toolButton("打印标签", "goodsListLabels", [this] {
            // The current row, else the first ticked one; with neither the press says so.
            LatticeRowPtr current;
            if (LatticeGridStateManager *state = m_gridCtrl->stateManager()) {
                current = state->currentRow();
                if (!current) {
                    const std::vector<LatticeRowPtr> ticked = state->checkedRows();
                    if (!ticked.empty())
                        current = ticked.front();
                }
            }
            if (!current) {
                Toast::show(tt(QStringLiteral("没有选择任何货品")));
                return;
            }
            printLabels(current);
        });
    } else {
        toolButton("上架", "goodsListShelves", [this] { batchShelves(); });
        toolButton("下架", "goodsListDownShelves", [this] { batchDownShelves(); });
    }
    BaseListForm::addAddButton(tools, QStringLiteral("goodsListAdd"), [this] { addGoods(); });
    root->addLayout(tools);

    auto *body = new QHBoxLayout;
    GoodsClassTreePanel::Params cp;
    cp.width = m_classWidth;
    // The largest width follows the form's own (resizeEvent).
    cp.editable = true;
    cp.onChanged = [this](qint64 id) { setClass(id); };
    cp.onWidthChanged = [this](double w) { setClassWidth(w); };
    m_classPanel = new GoodsClassTreePanel(cp, this);
    body->addWidget(m_classPanel);

    FormGridParams gp;
    gp.columns = m_tabCols;
    gp.controller = m_gridCtrl;
    gp.pageSize = goodslistcols::kPageSize;
    gp.saveConfigKey = QString::fromLatin1(goodslistcols::kLayoutKey);
    gp.mode = LatticeGridMode::select;
    gp.actionColumns = {ActionColumn::number, ActionColumn::del, ActionColumn::modify, ActionColumn::check};
    gp.loadGridData = [this](int page, int size, std::optional<QString> field, std::optional<bool> asc) {
        return loadPage(page, size, std::move(field), asc);
    };
    gp.beforeReload = [this]() -> QCoro::Task<void> {
        m_model->goodsList.clear();
        co_await m_model->selectAllGoods(false);
    };
    gp.onRowChecked = [this](const LatticeGridOnRowCheckedEvent &e) {
        rowChecked(e.row, e.isAll || !e.row, e.isChecked.value_or(false));
    };
    gp.onRowDoubleTap = [this](const LatticeRowPtr &row, int) { openRow(row); };
    gp.onModifyRow = [this](const LatticeRowPtr &row, int) { modifyRow(row); };
    gp.onDeleteRow = [this](const LatticeRowPtr &row) { deleteRow(row); };
    gp.rightMenuBuilder = [this](const LatticeRowPtr &row) { return menuEntries(row); };
    gp.onRowTextColorCallback = BaseListForm::greyWhenStopped;
    m_grid = new FormGrid(std::move(gp), this);
    body->addWidget(m_grid, 1);
    root->addLayout(body, 1);
}

void GoodsListForm::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    if (m_classPanel && m_classPanel->frame())
        m_classPanel->frame()->setMaxWidth(std::max(0, width() - 400));
}

GoodsListForm::~GoodsListForm() {
    SpUtil::putDouble(QString::fromLatin1(goodslistcols::kClassWidthKey), m_classWidth);
    SpUtil::putBool(QString::fromLatin1(goodslistcols::kCheckMapKey), m_expandSku);
    delete m_grid;
}

QCoro::Task<QList<nlohmann::ordered_json>> GoodsListForm::loadPage(int page, int pageSize, std::optional<QString> field,
                                                                  std::optional<bool> asc) {
    const ScreenWork::Ticket self = work().alive();
    GoodsListModel *model = m_model;
    const GoodsPageOptions options = goodslistcols::pageOptions(m_mall, m_expandSku, m_showStock, std::move(field), asc);
    const std::optional<QList<GoodsListData>> answer = co_await self(model->loadPageData(page, pageSize, options));
    QList<GlfJson> maps;
    if (!answer)
        co_return maps;
    const QList<GoodsListData> &rows = *answer;
    if (page == 1) {
        // Page 1 starts the list anew, a sort reload too: the grid shows new, unchecked rows,
        // so no selection and no select-all may outlive the old ones.
        model->goodsList = rows;
        if (model->editAll || model->selectCount || !model->selectedIds().isEmpty())
            model->selectAllGoods(false);
    } else {
        model->goodsList.append(rows);
    }
    const std::optional<QList<goodslistcols::Whse>> whses =
        m_showStock ? std::optional<QList<goodslistcols::Whse>>(m_config.warehouses) : std::nullopt;
    maps.reserve(rows.size());
    for (const GoodsListData &g : rows)
        maps << goodslistcols::rowMap(g, m_config.levels, m_config.attrTypes, whses);
    co_return maps;
}

void GoodsListForm::reload() { m_gridCtrl->buildGridData(true); }

void GoodsListForm::reloadToTop() {
    reload();
    if (LatticeGridStateManager *state = m_gridCtrl->stateManager())
        if (LatticeGridScrollController *scroll = state->scroll())
            scroll->jumpVertical(0);
}

void GoodsListForm::setSearch(const QString &text) {
    m_model->searchText = text;
    reload();
}

void GoodsListForm::setClass(qint64 classId) {
    m_model->classId = classId > 0 ? classId : 0;
    reload();
}

void GoodsListForm::setClassWidth(double width) { m_classWidth = width; }

void GoodsListForm::setExpandSku(bool on) {
    m_expandSku = on;
    m_config.expandSku = on;
    // showOrHideColumn keeps a column the user hid in the column settings hidden.
    for (const QString &field : goodslistcols::detailFields())
        m_gridCtrl->showOrHideColumn(field, on);
    reload();
}

void GoodsListForm::setShowStock(bool on) {
    m_showStock = on;
    LatticeGridStateManager *state = m_gridCtrl->stateManager();
    bool present = false;
    for (const LatticeColumnPtr &c : m_gridCtrl->columns())
        present = present || c->field.startsWith(QStringLiteral("stk_"));
    if (state && !m_stockCols.empty()) {
        if (on && !present) {
            // The position counts the goods columns, hidden ones too, after the grid's own
            // action columns; the grid takes a position among the shown columns.
            const std::vector<LatticeColumnPtr> all = m_gridCtrl->columns();
            int at = goodslistcols::stockColumnPosition(int(m_config.levels.size()), m_expandSku);
            for (const LatticeColumnPtr &c : all) {
                if (!c->field.startsWith(QStringLiteral("grid_form_column_")))
                    break;
                ++at;
            }
            int shown = 0;
            for (int i = 0; i < std::min(at, int(all.size())); ++i)
                shown += all[size_t(i)]->hide ? 0 : 1;
            state->insertColumns(shown, m_stockCols);
        } else if (!on && present) {
            state->removeColumns(m_stockCols);
        }
    }
    reload();
}

void GoodsListForm::rowChecked(const LatticeRowPtr &row, bool isAll, bool on) {
    if (isAll) {
        m_model->selectAllGoods(false);
        if (on)
            m_model->selectAllGoods(true); // takes the count of the whole query
        return;
    }
    // Read through const access only: the list may be shared with the selection, and a write
    // access would copy it.
    QHash<qint64, qsizetype> index;
    index.reserve(m_model->goodsList.size());
    for (qsizetype i = 0; i < m_model->goodsList.size(); ++i)
        if (const qint64 id = m_model->goodsList.at(i).id.value_or(-1); !index.contains(id))
            index.insert(id, i); // the first, as a search would find
    if (m_model->editAll) {
        // Leaving select-all: the selection becomes the rows shown checked.
        m_model->selectAllGoods(false);
        for (const LatticeRowPtr &r : m_gridCtrl->rows())
            if (r->checked)
                if (const qsizetype i = index.value(glfRowId(r), -1); i >= 0 && !m_model->isSelected(m_model->goodsList.at(i)))
                    m_model->selectSingleGoods(i);
        return;
    }
    // One row: it joins or leaves, the others stay as they are.
    const qsizetype i = row ? index.value(glfRowId(row), -1) : -1;
    if (i >= 0 && m_model->isSelected(m_model->goodsList.at(i)) != on)
        m_model->selectSingleGoods(i);
}

QCoro::Task<void> GoodsListForm::openRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const qint64 id = glfRowId(row);
    if (!id)
        co_return;
    QList<qint64> ids;
    for (const GoodsListData &g : std::as_const(m_model->goodsList))
        if (g.id)
            ids << *g.id;
    ToOptions options;
    options.barrierDismissible = true;
    if (const ScreenWork::Answer<QVariant> result = co_await self(Routes::inst().to(new GoodsInfoPage(id, ids), options)); result.held())
        applyInfoResult(row, result.answer());
}

void GoodsListForm::applyInfoResult(const LatticeRowPtr &row, const QVariant &result) {
    std::optional<GoodsListData> goods = glfRecord(result);
    if (!goods || !row)
        return;
    const qint64 id = glfRowId(row);
    if (goods->id == id) {
        goods->specName = row->value(QStringLiteral("spec_name")).toString();
        goods->colorName = row->value(QStringLiteral("color_name")).toString();
        goods->sizeName = row->value(QStringLiteral("size_name")).toString();
        updateGoodsRow(row, *goods);
    } else if (goods->id == -1) {
        m_gridCtrl->deleteRow({row});
    } else {
        reloadToTop();
    }
}

QCoro::Task<void> GoodsListForm::modifyRow(LatticeRowPtr row) {
    const ScreenWork::Ticket self = work().alive();
    const qint64 id = glfRowId(row);
    if (!id)
        co_return;
    GoodsEditParams p;
    p.goodsId = id;
    if (const ScreenWork::Answer<QVariant> result = co_await self(Routes::inst().to(new GoodsEditPage(p))); result.held())
        applyEditResult(row, result.answer());
}

void GoodsListForm::applyEditResult(const LatticeRowPtr &row, const QVariant &result) {
    if (const std::optional<GoodsListData> goods = glfRecord(result); goods && row)
        updateGoodsRow(row, *goods);
}

QCoro::Task<void> GoodsListForm::deleteRow(LatticeRowPtr row) {
    const qint64 id = glfRowId(row);
    const QString question =
        id ? ttArgs(QStringLiteral("确认删除货品【%s】"), {row->value(QStringLiteral("name")).toString()}) : QString();
    return deleteGoodsRow(work(), m_gridCtrl, std::move(row), id, question);
}

void GoodsListForm::applyDeleteResult(const LatticeRowPtr &row, int result) { showGoodsDeleteResult(m_gridCtrl, row, result); }

void GoodsListForm::updateGoodsRow(const LatticeRowPtr &row, const GoodsListData &goods) {
    m_gridCtrl->updateRow(goodslistcols::updateMap(goods, m_config.levels), row);
}

QCoro::Task<void> GoodsListForm::addGoods() {
    const ScreenWork::Ticket self = work().alive();
    GoodsEditParams p;
    p.classId = m_model->classId;
    const ScreenWork::Answer<QVariant> result = co_await self(Routes::inst().to(new GoodsEditPage(p)));
    if (result.held() && glfRecord(result.answer()))
        reloadToTop();
}

QCoro::Task<void> GoodsListForm::openFilter() {
    const ScreenWork::Ticket self = work().alive();
    const QString key = QString::fromLatin1(m_mall ? GoodsListDrawerData::kMallGoodsListKey : GoodsListDrawerData::kGoodsListKey);
    const ScreenWork::Answer<bool> applied = co_await self(showGoodsListFilter(m_model->drawerData, key));
    if (applied.yes())
        reload();
}

void GoodsListForm::openImport() {
    FormRoutes::newTab(FormRouteList::buildForm(route::ExcelGoodsForm), route::ExcelGoodsForm);
}

#include "moc_goods_list_form.cpp"
