#include "forms/bill/info/multi_select_goods_form.h"

#include "forms/bill/info/icon_cell.h"
#include "forms/report/report_grid_tools.h"
#include "model/base_field.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "model/goods/goods_list_drawer_data.h"
#include "model/goods/goods_list_model.h"
#include "pages/base/goods/goods_list_filter.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/mouse_moved_title.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/grid/lattice_grid/model/lattice_column_type.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/tovana/goods_class_tree_panel.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {
const char *kMultiGoodsClassWidthKey = "goodsListFormClassWidth";

} // namespace

MultiSelectGoodsForm::MultiSelectGoodsForm(BM *bm, QWidget *parent)
    : QWidget(parent), m_bm(bm), m_bmGuard(bm), m_choice(bm ? bm->typeId : BillType::Opening)
{
    setObjectName(QStringLiteral("multiSelectGoodsForm"));
    setFocusPolicy(Qt::StrongFocus);
    // A cell editor takes Alt+S as a typed "s" and keeps it: the shortcut comes first.
    auto *saveKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, [this] { saveGoods(); });
    for (const BaseFieldConfigData &f : BaseField::goodsFieldList())
        if (f.state == 1 && (f.fieldKey == QStringLiteral("主图") || f.fieldKey == QStringLiteral("货号") ||
                             f.fieldKey == QStringLiteral("品名")))
            m_fieldKeys << f.fieldKey;
    m_model = new GoodsListModel(this);
    m_classWidth = SpUtil::getDouble(QString::fromLatin1(kMultiGoodsClassWidthKey), 200);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(10, 0, 10, 10);
    lay->setSpacing(4);

    auto *titleRow = new QWidget;
    auto *tl = new QHBoxLayout(titleRow);
    tl->setContentsMargins(0, 0, 0, 0);
    ExIconButtonParams close;
    close.icon = 59322;
    close.onPressed = [this] { closeDialog(this); };
    auto *closeButton = new ExIconButton(close);
    closeButton->setObjectName(QStringLiteral("multiClose"));
    tl->addWidget(closeButton);
    TextTabBarParams tabs;
    tabs.tabs = {tt(QStringLiteral("货品")), tt(QStringLiteral("套件"))};
    tabs.initialIndex = 0;
    tabs.onChanged = [this](int index) {
        m_isCombo = index == 1;
        if (m_stack)
            m_stack->setCurrentIndex(index);
        if (m_filter)
            m_filter->setVisible(!m_isCombo);
        refreshCount();
    };
    m_tabs = new TextTabBar(tabs);
    tl->addWidget(m_tabs);
    m_search = addToolSearch(tl, 220, findHint("货号", "品名"), [this](const QString &text) {
        m_model->searchText = text;
        (m_isCombo ? m_gridCtrl2 : m_gridCtrl1)->buildGridData(true);
    });
    ExIconButtonParams filter;
    filter.icon = 58911;
    filter.tooltip = tt(QStringLiteral("筛选货品"));
    filter.onPressedTask = [this] { return openFilter(); };
    m_filter = new ExIconButton(filter);
    m_filter->setObjectName(QStringLiteral("multiFilter"));
    tl->addWidget(m_filter);
    ExIconButtonParams add;
    add.icon = 59104;
    add.tooltip = tt(QStringLiteral("新增货品"));
    add.onPressedTask = [this] { return newRecord(); };
    m_new = new ExIconButton(add);
    m_new->setObjectName(QStringLiteral("multiNew"));
    tl->addWidget(m_new);
    ExIconButtonParams clear;
    clear.icon = 59288;
    clear.tooltip = tt(QStringLiteral("清除已选的货品"));
    clear.onPressed = [this] { clearChoice(); };
    auto *clearButton = new ExIconButton(clear);
    clearButton->setObjectName(QStringLiteral("multiClear"));
    tl->addWidget(clearButton);
    tl->addStretch(1);
    ExIconButtonParams save;
    save.icon = 58906;
    auto *saveCaption = new QLabel;
    saveCaption->setObjectName(QStringLiteral("multiSaveText"));
    save.child = saveCaption;
    save.onPressedTask = [this] { return saveGoods(); };
    m_save = new ExIconButton(save);
    m_save->setObjectName(QStringLiteral("multiSave"));
    tl->addWidget(m_save);
    auto *title = new MouseMovedTitle(titleRow, Qt::AlignLeft | Qt::AlignVCenter, EdgeInsets::all(4));
    lay->addWidget(title);

    m_hint = plainLabel({}, textStyle(12, WidgetTheme::grey()), QStringLiteral("multiHint"));
    lay->addWidget(m_hint);

    m_stack = new QStackedWidget;
    auto *goodsTab = new QWidget;
    auto *gl = new QHBoxLayout(goodsTab);
    gl->setContentsMargins(0, 0, 0, 0);
    GoodsClassTreePanel::Params cp;
    cp.width = m_classWidth;
    cp.onChanged = [this](qint64 classId) {
        m_model->classId = classId;
        m_gridCtrl1->buildGridData(true);
    };
    cp.onWidthChanged = [this](double w) { m_classWidth = w; };
    m_classTree = new GoodsClassTreePanel(cp);
    gl->addWidget(m_classTree);
    buildGoodsGrid();
    gl->addWidget(m_goodsGrid, 1);
    m_stack->addWidget(goodsTab);
    buildKitsGrid();
    m_stack->addWidget(m_kitsGrid);
    lay->addWidget(m_stack, 1);
    refreshCount();
}

MultiSelectGoodsForm::~MultiSelectGoodsForm() = default;

void MultiSelectGoodsForm::buildGoodsGrid()
{
    const int qtyPlaces = firmFormat().decimalQty.value_or(2);
    std::vector<LatticeColumnPtr> cols;
    for (const QString &key : std::as_const(m_fieldKeys)) {
        if (key == QStringLiteral("主图"))
            cols.push_back(LatticeColumn::create(QStringLiteral("photo"), tt(QStringLiteral("图")), LatticeColumnType::image(),
                                                 {.width = 35, .enableSorting = false, .enableDropToResize = false,
                                                  .print = false}));
        else if (key == QStringLiteral("货号"))
            cols.push_back(LatticeColumn::create(QStringLiteral("code"), tt(QStringLiteral("货号")), LatticeColumnType::text(),
                                                 {.width = 110, .trueSort = true}));
        else
            cols.push_back(LatticeColumn::create(
                QStringLiteral("name"), tt(QStringLiteral("品名")), LatticeColumnType::text(),
                {.width = 180,
                 .renderer = [](const LatticeRenderContext &ctx) -> QWidget * {
                     if (!ctx.row)
                         return nullptr;
                     // A rendered column shows only what its widget shows: every row gets its name.
                     if (ctx.row->value(QStringLiteral("type")).toLongLong() != 1) {
                         auto *plain = new QLabel(ctx.row->value(QStringLiteral("name")).toString());
                         plain->setTextFormat(Qt::PlainText);
                         plain->setContentsMargins(6, 0, 6, 0);
                         return plain;
                     }
                     auto *w = new QLabel(ctx.row->value(QStringLiteral("name")).toString()
                                              .toHtmlEscaped() +
                                          QStringLiteral(" <span style=\"color:#2196F3;border:1px solid #2196F3\">%1</span>")
                                              .arg(tt(QStringLiteral("服务"))));
                     w->setToolTip(tt(QStringLiteral("服务型商品，不参与库存管理")));
                     return w;
                 },
                 .trueSort = true}));
    }
    cols.push_back(LatticeColumn::create(QStringLiteral("unit_name"), tt(QStringLiteral("单位")), LatticeColumnType::text(),
                                         {.width = 40, .trueSort = true}));
    cols.push_back(LatticeColumn::create(
        QStringLiteral("spec_name"), tt(QStringLiteral("规格")), LatticeColumnType::text(),
        {.width = 100,
         .formatter = [](const LatticeCell &cell) -> QVariant {
             const LatticeRow *row = cell.row();
             if (!row)
                 return cell.value();
             nlohmann::ordered_json m{{"spec_name", row->value(QStringLiteral("spec_name")).toString().toStdString()}};
             const QVariant rate = row->value(QStringLiteral("unit_rate"));
             if (rate.isValid() && !rate.isNull())
                 m["unit_rate"] = rate.toDouble();
             return MultiGoodsChoice::specText(m);
         },
         .trueSort = true}));
    if (Firm::config && Firm::config->colorTypeOpen)
        cols.push_back(LatticeColumn::create(QStringLiteral("color_name"), CartGoods::getSkuTypeName(SkuKey::colour),
                                             LatticeColumnType::text(), {.width = 60, .trueSort = true}));
    if (Firm::config && Firm::config->sizeTypeOpen)
        cols.push_back(LatticeColumn::create(QStringLiteral("size_name"), CartGoods::getSkuTypeName(SkuKey::size),
                                             LatticeColumnType::text(), {.width = 60, .trueSort = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("stock_qty"), tt(QStringLiteral("实物库存")),
                                         LatticeColumnType::doubleType({.decimalPoint = qtyPlaces, .emptyZero = true}),
                                         {.width = 80, .enableSorting = false}));
    cols.push_back(LatticeColumn::create(QStringLiteral("stock_order_qty"), tt(QStringLiteral("订单库存")),
                                         LatticeColumnType::doubleType({.decimalPoint = qtyPlaces, .emptyZero = true}),
                                         {.width = 80, .enableSorting = false}));
    for (const AttrTypeData &t : std::as_const(Firm::attrTypeList))
        cols.push_back(LatticeColumn::create(QStringLiteral("attr_") + QString::number(t.id.value_or(0)),
                                             t.name.value_or(QString()), LatticeColumnType::text(),
                                             {.width = 80, .hide = true, .enableSorting = false}));

    m_gridCtrl1 = new FormGridController(this);
    FormGridParams p;
    p.controller = m_gridCtrl1;
    p.columns = std::move(cols);
    p.saveConfigKey = QStringLiteral("multi_select_goods_form");
    p.pageSize = 50;
    p.mode = LatticeGridMode::select;
    p.actionColumns = {ActionColumn::number, ActionColumn::modify, ActionColumn::check};
    const ScreenWork::Ticket self = work().alive();
    p.loadGridData = [self, this](int page, int size, std::optional<QString> field,
                            std::optional<bool> asc) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        if (!self)
            co_return {};
        co_return co_await this->loadGoodsPage(page, size, field, asc);
    };
    p.onRowsLoaded = [this](const std::vector<LatticeRowPtr> &) { restoreTicks(); };
    p.onRowChecked = [this](const LatticeGridOnRowCheckedEvent &e) { onGoodsRowChecked(e.row, e.isChecked, e.isAll); };
    p.onRowDoubleTap = [this](const LatticeRowPtr &row, int) { toggleRow(row); };
    p.onModifyRow = [this](const LatticeRowPtr &row, int) { modifyRow(row, false); };
    p.onKeyPressed = [self, this](const LatticeKeyManagerEvent &e) -> QCoro::Task<bool> {
        if (!self)
            co_return true;
        co_return co_await this->gridKey(e.key, e.modifiers, e.kind != LatticeKeyManagerEvent::Kind::up);
    };
    m_goodsGrid = new FormGrid(std::move(p));
    m_goodsGrid->setObjectName(QStringLiteral("multiGoodsGrid"));
}

void MultiSelectGoodsForm::buildKitsGrid()
{
    const int qtyPlaces = firmFormat().decimalQty.value_or(2);
    std::vector<LatticeColumnPtr> cols;
    cols.push_back(LatticeColumn::create(QStringLiteral("photo"), tt(QStringLiteral("图")), LatticeColumnType::image(),
                                         {.width = 35, .enableSorting = false, .enableDropToResize = false, .print = false}));
    cols.push_back(LatticeColumn::create(QStringLiteral("code"), tt(QStringLiteral("套件编号")), LatticeColumnType::text(),
                                         {.width = 80, .readOnly = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("套件名称")), LatticeColumnType::text(),
                                         {.width = 120, .readOnly = true}));
    cols.push_back(LatticeColumn::create(
        QStringLiteral("combo_count"), tt(QStringLiteral("说明")), LatticeColumnType::text(),
        {.width = 120,
         .readOnly = true,
         .formatter = [](const LatticeCell &cell) -> QVariant {
             const LatticeRow *row = cell.row();
             if (!row)
                 return cell.value();
             return ttArgs(QStringLiteral("共 %s 款，合计 %s"),
                           {toIntStr(row->value(QStringLiteral("combo_count")).toDouble()),
                            roundToQty(row->value(QStringLiteral("qty")).toDouble())});
         }}));
    cols.push_back(LatticeColumn::create(QStringLiteral("combo_names"), tt(QStringLiteral("套件明细")),
                                         LatticeColumnType::text(), {.width = 400, .readOnly = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("dec"), tt(QStringLiteral("减")), LatticeColumnType::text(),
                                         {.width = 45, .titleTextAlign = LatticeColumnTextAlign::center, .readOnly = true,
                                          .renderer = [](const LatticeRenderContext &) -> QWidget * {
                                              return iconFontCell(58883, 16);
                                          }}));
    cols.push_back(LatticeColumn::create(
        QStringLiteral("input_qty"), tt(QStringLiteral("数量")),
        LatticeColumnType::doubleType({.decimalPoint = qtyPlaces, .emptyZero = true}),
        {.width = 60, .textAlign = LatticeColumnTextAlign::center, .titleTextAlign = LatticeColumnTextAlign::center}));
    cols.push_back(LatticeColumn::create(QStringLiteral("add"), tt(QStringLiteral("加")), LatticeColumnType::text(),
                                         {.width = 45, .titleTextAlign = LatticeColumnTextAlign::center, .readOnly = true,
                                          .renderer = [](const LatticeRenderContext &) -> QWidget * {
                                              return iconFontCell(58914, 14);
                                          }}));
    m_gridCtrl2 = new FormGridController(this);
    FormGridParams p;
    p.controller = m_gridCtrl2;
    p.columns = std::move(cols);
    p.saveConfigKey = QStringLiteral("multi_combo_goods_form");
    p.pageSize = 50;
    p.mode = LatticeGridMode::normal;
    p.actionColumns = {ActionColumn::number, ActionColumn::modify};
    const ScreenWork::Ticket self = work().alive();
    p.loadGridData = [self, this](int page, int size, std::optional<QString>,
                            std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        if (!self)
            co_return {};
        co_return co_await this->loadKitsPage(page, size);
    };
    p.onCellTap = [this](const LatticeGridOnCellTapEvent &e) {
        if (e.cell && e.cell->row() && e.cell->column())
            onKitTap(*e.cell->row(), e.cell->column()->field);
    };
    p.pasteSubmitsCells = true;
    p.onCellSubmitted = [this](const LatticeGridOnCellSubmittedEvent &e) {
        if (e.row && e.column && e.column->field == QLatin1String("input_qty"))
            onKitSubmitted(*e.row, e.value);
    };
    p.onModifyRow = [this](const LatticeRowPtr &row, int) { modifyRow(row, true); };
    p.onKeyPressed = [self, this](const LatticeKeyManagerEvent &e) -> QCoro::Task<bool> {
        if (!self)
            co_return true;
        co_return co_await this->gridKey(e.key, e.modifiers, e.kind != LatticeKeyManagerEvent::Kind::up);
    };
    m_kitsGrid = new FormGrid(std::move(p));
    m_kitsGrid->setObjectName(QStringLiteral("multiKitsGrid"));
}

QCoro::Task<QList<nlohmann::ordered_json>> MultiSelectGoodsForm::loadGoodsPage(int page, int pageSize,
                                                                              std::optional<QString> sortField,
                                                                              std::optional<bool> asc)
{
    const ScreenWork::Ticket self = work().alive();
    GoodsPageOptions o;
    o.expandSku = true;
    o.showAttr = true;
    o.gridSortField = sortField;
    o.gridSortAsc = asc;
    if (BM *bm = bill(); bm && bm->warehouse.id)
        o.whseId = bm->warehouse.id;
    const std::optional<QList<GoodsListData>> rows = co_await self(m_model->loadPageData(page, pageSize, o));
    QList<nlohmann::ordered_json> out;
    if (!rows)
        co_return out;
    out.reserve(rows->size());
    for (const GoodsListData &g : *rows) {
        nlohmann::ordered_json m = GoodsListDataToJson(g).value_or(nlohmann::ordered_json::object());
        for (const AttrTypeData &t : std::as_const(Firm::attrTypeList)) {
            QStringList names;
            for (const GoodsListDataAttrList &a : g.attrList.value_or(QList<GoodsListDataAttrList>()))
                if (a.typeId == t.id.value_or(-1))
                    names << a.name;
            if (!names.isEmpty())
                m["attr_" + std::to_string(t.id.value_or(0))] = names.join(QLatin1Char(',')).toStdString();
        }
        out.append(m);
    }
    co_return out;
}

QCoro::Task<QList<nlohmann::ordered_json>> MultiSelectGoodsForm::loadKitsPage(int page, int pageSize)
{
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QList<GoodsComboData>> kits =
        co_await self(GoodsListModel::loadComboGoodsList(page, pageSize, m_model->searchText, 1));
    QList<nlohmann::ordered_json> out;
    if (!kits)
        co_return out;
    for (const GoodsComboData &k : *kits)
        out.append(GoodsComboDataToJson(k).value_or(nlohmann::ordered_json::object()));
    m_choice.restoreKitRows(out);
    QTimer::singleShot(0, this, [self, this] {
        if (self)
            this->refreshCount();
    });
    co_return out;
}

void MultiSelectGoodsForm::restoreTicks()
{
    for (const LatticeRowPtr &r : m_gridCtrl1->rows())
        if (!r->checked && m_choice.isChosen(gridRowMap(*r)))
            r->checked = true;
    m_goodsGrid->update();
    refreshCount();
}

void MultiSelectGoodsForm::onGoodsRowChecked(const LatticeRowPtr &row, std::optional<bool> checked, bool isAll)
{
    if (isAll) {
        const bool on = checked.value_or(false);
        const std::vector<LatticeRowPtr> rows = m_gridCtrl1->rows();
        for (const LatticeRowPtr &r : rows) {
            if (on)
                r->checked = m_choice.addMultiGoods(gridRowMap(*r));
            else
                m_choice.removeMultiGoods(gridRowMap(*r)), r->checked = false;
        }
        if (!rows.empty()) {
            if (LatticeCell *cell = rows.back()->cell(FormGridFields::check))
                m_gridCtrl1->moveToCell(cell, int(rows.size()) - 1);
        }
    } else if (row) {
        if (checked.value_or(false)) {
            if (!m_choice.addMultiGoods(gridRowMap(*row)))
                row->checked = false;
        } else {
            m_choice.removeMultiGoods(gridRowMap(*row));
        }
    }
    m_goodsGrid->update();
    refreshCount();
}

void MultiSelectGoodsForm::toggleRow(const LatticeRowPtr &row)
{
    if (!row)
        return;
    if (row->checked) {
        m_choice.removeMultiGoods(gridRowMap(*row));
        row->checked = false;
    } else {
        row->checked = m_choice.addMultiGoods(gridRowMap(*row));
    }
    m_goodsGrid->update();
    refreshCount();
}

void MultiSelectGoodsForm::onKitTap(LatticeRow &row, const QString &field)
{
    const int d = field == QLatin1String("add") ? 1 : field == QLatin1String("dec") ? -1 : 0;
    if (d == 0)
        return;
    nlohmann::ordered_json map = gridRowMap(row);
    if (m_choice.stepKit(map, d)) {
        for (const LatticeRowPtr &r : m_gridCtrl2->rows())
            if (r.get() == &row) {
                m_gridCtrl2->updateRow(nlohmann::ordered_json{{"input_qty", map["input_qty"]}}, r);
                break;
            }
    }
    m_kitsGrid->update();
    refreshCount();
}

void MultiSelectGoodsForm::onKitSubmitted(LatticeRow &row, const QVariant &value)
{
    nlohmann::ordered_json map = gridRowMap(row);
    std::optional<double> qty;
    if (value.isValid() && !value.isNull() && !value.toString().trimmed().isEmpty()) {
        qty = TypedNumber::read(value.toString(), true);
        if (!qty)
            return; // no number: the kit keeps its quantity
    }
    m_choice.typeKitQty(map, qty);
    refreshCount();
}

qint64 MultiSelectGoodsForm::count() const
{
    QList<nlohmann::ordered_json> kits;
    for (const LatticeRowPtr &r : m_gridCtrl2->rows())
        kits.append(gridRowMap(*r));
    return m_choice.count(kits);
}

QString MultiSelectGoodsForm::saveText() const
{
    return tt(QStringLiteral("保存所选")) + QStringLiteral("（") + QString::number(count()) + QStringLiteral("）");
}

void MultiSelectGoodsForm::refreshCount()
{
    if (!m_save)
        return;
    if (auto *caption = m_save->findChild<QLabel *>(QStringLiteral("multiSaveText")))
        caption->setText(saveText());
    m_save->setEnabled(count() != 0);
    if (m_hint)
        m_hint->setText(m_isCombo ? tt(QStringLiteral("  请在网格右边输入套件数量后保存"))
                                  : tt(QStringLiteral("  请在网格方框列勾选一个或多个保存，顶部方框全选，shift/ctrl+空格多选。")));
    if (m_new)
        m_new->setToolTip(m_isCombo ? tt(QStringLiteral("新增套件")) : tt(QStringLiteral("新增货品")));
}

QCoro::Task<void> MultiSelectGoodsForm::saveGoods()
{
    const ScreenWork::Ticket self = work().alive();
    if (m_gridCtrl2->stateManager() && m_gridCtrl2->stateManager()->currentCell())
        m_gridCtrl2->forceCurrentCellSubmit();
    switch (m_choice.checkSave()) {
    case MultiGoodsChoice::SaveCheck::tooManyGoods: {
        TipsDialogOptions o;
        o.content = tt(QStringLiteral("批量添加一次最多100个货品，请分批添加"));
        co_await showTipsDialog(o);
        co_return;
    }
    case MultiGoodsChoice::SaveCheck::tooManyKits: {
        TipsDialogOptions o;
        o.content = tt(QStringLiteral("批量添加一次最多10种套件，请分批添加"));
        co_await showTipsDialog(o);
        co_return;
    }
    case MultiGoodsChoice::SaveCheck::ok: break;
    }
    if (!self)
        co_return;
    closeDialog(this, QVariant::fromValue(MultiSelectResult{m_choice.goodsList(), m_choice.comboList()}));
}

void MultiSelectGoodsForm::clearChoice()
{
    if (m_isCombo) {
        m_choice.clearKits();
        for (const LatticeRowPtr &r : m_gridCtrl2->rows())
            if (r->value(QStringLiteral("input_qty")).toDouble() != 0)
                m_gridCtrl2->updateRow(nlohmann::ordered_json{{"input_qty", 0.0}}, r);
    } else {
        m_choice.clearGoods();
        const std::vector<LatticeRowPtr> rows = m_gridCtrl1->rows();
        for (const LatticeRowPtr &r : rows)
            r->checked = false;
        if (!rows.empty())
            if (LatticeCell *cell = rows.front()->cell(QStringLiteral("code")))
                m_gridCtrl1->moveToCell(cell, 0);
    }
    m_goodsGrid->update();
    m_kitsGrid->update();
    refreshCount();
}

QCoro::Task<void> MultiSelectGoodsForm::newRecord()
{
    const ScreenWork::Ticket self = work().alive();
    if (m_isCombo) {
        if (!openKitEditor)
            co_return;
        const std::optional<nlohmann::ordered_json> kit = co_await self(openKitEditor(std::nullopt));
        if (kit)
            co_await this->m_gridCtrl2->buildGridData(true);
        co_return;
    }
    if (!openGoodsEditor)
        co_return;
    const std::optional<nlohmann::ordered_json> goods =
        co_await self(openGoodsEditor(std::nullopt, m_model->classId));
    if (!goods)
        co_return;
    if (!co_await self(m_gridCtrl1->buildGridData(true)))
        co_return;
    const std::vector<LatticeRowPtr> rows = m_gridCtrl1->rows();
    if (rows.empty())
        co_return;
    // The saved goods's row, wherever the list's order puts it; the first row when it is not on
    // the page.
    const qint64 savedId = goods->value("id", qint64(0));
    const QString savedName = QString::fromStdString(goods->value("name", std::string()));
    size_t at = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const qint64 id = rows[i]->value(QStringLiteral("id")).toLongLong();
        if (savedId != 0 ? id == savedId : rows[i]->value(QStringLiteral("name")).toString() == savedName) {
            at = i;
            break;
        }
    }
    if (LatticeCell *cell = rows[at]->cell(QStringLiteral("code")))
        m_gridCtrl1->moveToCell(cell, int(at));
    if (!rows[at]->checked && m_gridCtrl1->stateManager())
        m_gridCtrl1->stateManager()->setRowChecked(rows[at], true);
}

QCoro::Task<void> MultiSelectGoodsForm::modifyRow(const LatticeRowPtr &row, bool kit)
{
    if (!row)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    const nlohmann::ordered_json map = gridRowMap(*row);
    if (kit) {
        if (!openKitEditor)
            co_return;
        const std::optional<nlohmann::ordered_json> edited = co_await self(openKitEditor(map));
        if (!edited)
            co_return;
        nlohmann::ordered_json values = map;
        m_choice.applyKitEdit(values, *edited);
        m_gridCtrl2->updateRow(values, row);
        m_kitsGrid->update();
        refreshCount();
        co_return;
    }
    if (!openGoodsEditor)
        co_return;
    const std::optional<nlohmann::ordered_json> edited =
        co_await self(openGoodsEditor(map.value("id", qint64(0)), m_model->classId));
    if (!edited || !edited->is_object())
        co_return;
    m_gridCtrl1->updateRow(*edited, row);
    m_goodsGrid->update();
}

QCoro::Task<void> MultiSelectGoodsForm::openFilter()
{
    const ScreenWork::Ticket self = work().alive();
    ScaffoldDialogOptions o;
    o.width = 400;
    const ScreenWork::Answer<QVariant> v = co_await self(showScaffoldDialog(
        new GoodsListFilter(m_model->drawerData, QString::fromLatin1(GoodsListDrawerData::kMultiGoodsListKey)), o));
    if (v.held() && v.answer().isValid())
        co_await this->m_gridCtrl1->buildGridData(true);
}

QCoro::Task<bool> MultiSelectGoodsForm::gridKey(int key, Qt::KeyboardModifiers modifiers, bool down)
{
    if (!down)
        co_return true;
    if (key == Qt::Key_S && (modifiers & Qt::AltModifier)) {
        saveGoods();
        co_return false;
    }
    if (key == Qt::Key_Escape) {
        closeDialog(this);
        co_return false;
    }
    co_return true;
}

void MultiSelectGoodsForm::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_S && (e->modifiers() & Qt::AltModifier)) {
        e->accept();
        saveGoods();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        closeDialog(this);
        return;
    }
    QWidget::keyPressEvent(e);
}

void MultiSelectGoodsForm::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (m_started)
        return;
    m_started = true;
    *m_model->drawerData = GoodsListDrawerData::load(QString::fromLatin1(GoodsListDrawerData::kMultiGoodsListKey));
    m_gridCtrl1->buildGridData(true);
    m_gridCtrl2->buildGridData(true);
    const ScreenWork::Ticket self = work().alive();
    QTimer::singleShot(800, this, [self, this] {
        // Not while the user works in a window opened over this one (a new goods typed in).
        if (self && DialogRoute::of(this) == DialogRoute::top())
            this->m_gridCtrl1->setFocus();
    });
}

void MultiSelectGoodsForm::hideEvent(QHideEvent *e)
{
    SpUtil::putDouble(QString::fromLatin1(kMultiGoodsClassWidthKey), m_classWidth);
    QWidget::hideEvent(e);
}

QCoro::Task<std::optional<MultiSelectResult>> openMultiSelectGoods(BM *bm)
{
    const QWidget *host = DialogRoute::defaultHost();
    ScaffoldDialogOptions o;
    o.width = (host ? host->width() : 1260) * 0.82;
    o.barrierDismissible = false;
    const QVariant v = co_await showScaffoldDialog(new MultiSelectGoodsForm(bm), o);
    if (!v.canConvert<MultiSelectResult>() || !v.isValid())
        co_return std::nullopt;
    co_return v.value<MultiSelectResult>();
}

#include "moc_multi_select_goods_form.cpp"
