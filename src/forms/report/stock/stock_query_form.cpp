#include "forms/report/stock/stock_query_form.h"

#include "forms/report/goods/goods_report_columns.h"
#include "forms/report/report_grid_tools.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "json/json_value.h"
#include "model/base_field.h"
#include "model/config/firm.h"
#include "model/report/report_figures.h"
#include "model/report/report_rows.h"
#include "model/stock/stock_list_rows.h"
#include "model/stock/stock_model.h"
#include "pages/base/goods/goods_list_filter.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/report_cost_rule.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/goods_class_tree_panel.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {
using SqfJson = nlohmann::ordered_json;
constexpr int kStockQueryModule = 402;
constexpr int kStockQueryPageSize = 40;
const QString kSqfZeroKey = QStringLiteral("stockListShowZero");
const QString kSqfSkuKey = QStringLiteral("stockListCheckMap");
const QString kSqfPackageKey = QStringLiteral("stockListShowPackage");
const QString kSqfClassWidthKey = QStringLiteral("StockQueryFormClassWidth");
const QStringList kSqfSkuFields = {"spec_name", "color_name", "size_name", "sn_code", "batch_code", "prod_date"};

ExCheckBox *stockQuerySwitch(const QString &label, const QString &tip, bool value, std::function<void(bool)> onChanged,
                             QWidget *parent) {
    ExCheckBoxParams p;
    p.text = tt(label);
    p.value = value;
    p.onChanged = std::move(onChanged);
    auto *box = new ExCheckBox(p, parent);
    box->setToolTip(tt(tip));
    return box;
}
} // namespace

StockQueryForm::StockQueryForm(QWidget *parent) : ReportToolbarForm(QStringLiteral("StockQueryForm"), parent) {
    // initialData: the stored switches and filter; the warehouse columns once, from the
    // warehouses known now.
    m_showZero = SpUtil::getBool(kSqfZeroKey, false);
    m_skuRows = SpUtil::getBool(kSqfSkuKey, false);
    m_packages = SpUtil::getBool(kSqfPackageKey, false);
    m_classWidth = SpUtil::getDouble(kSqfClassWidthKey, 200);
    m_filter = std::make_shared<GoodsListDrawerData>(GoodsListDrawerData::load(QString::fromLatin1(GoodsListDrawerData::kStockListKey)));
    const FirmFormat &f = firmFormat();
    for (const WhseData &w : Firm::warehouseList) {
        if (!w.id)
            continue;
        m_whseIds.append(*w.id);
        auto col = LatticeColumn::create(StockListRows::whseColumnKey(*w.id), w.name,
                                         reportNumberType(f.decimalPrice),
                                         {.width = 80, .enableSorting = false});
        m_whseCols.push_back(col);
    }

    Tools tools;
    tools.moduleId = kStockQueryModule;
    tools.title = tt(QStringLiteral("库存查询"));
    tools.before = [this](QHBoxLayout *bar) {
        bar->addWidget(stockQuerySwitch(QStringLiteral("零库存"), QStringLiteral("勾选会显示库存为0的数据"), m_showZero,
                                        [this](bool on) { setShowZero(on); }, this));
        bar->addWidget(stockQuerySwitch(QStringLiteral("展开明细"), QStringLiteral("勾选后将分行显示货品规格等sku的库存"),
                                        m_skuRows, [this](bool on) { setSkuRows(on); }, this));
        bar->addWidget(stockQuerySwitch(QStringLiteral("库存分布"), QStringLiteral("勾选后将横向显示货品分布在多个仓库的库存"),
                                        false, [this](bool on) { setWhseColumns(on); }, this));
        bar->addWidget(stockQuerySwitch(QStringLiteral("多包装"), QStringLiteral("勾选后将显示多包装的库存"), m_packages,
                                        [this](bool on) { setPackages(on); }, this));
        // Before the search here, and wider than the other stock lists'.
        bar->addWidget(new SelectStockMenu([this](qint64 id) { setWarehouse(id); }, 150, Qt::AlignLeft | Qt::AlignVCenter, this));
    };
    tools.search = Search{.width = 205, .hint = findHint("货号", "品名"), .onSearch = [this](const QString &s) { setSearch(s); }};
    tools.after = [this](QHBoxLayout *bar) {
        ExIconButtonParams filter;
        filter.icon = 0xE61F;
        filter.text = tt(QStringLiteral("筛选"));
        filter.onPressedTask = [this] { return openFilter(); };
        auto *filterButton = new ExIconButton(filter, this);
        filterButton->setObjectName(QStringLiteral("stockQueryFilter"));
        bar->addWidget(filterButton);
    };
    buildTools(std::move(tools));

    auto *body = new QHBoxLayout();
    GoodsClassTreePanel::Params cp;
    cp.width = m_classWidth;
    // The form's width when the user drags, not at construction (before any layout).
    cp.maxWidthNow = [this] { return double(qMax(200, width() - 400)); };
    cp.onChanged = [this](qint64 id) { setClass(id); };
    cp.onWidthChanged = [this](double w) { m_classWidth = w; };
    body->addWidget(new GoodsClassTreePanel(cp, this));
    buildGrid(gridParams(), body);
    rootLayout()->addLayout(body, 1);
}

StockQueryForm::~StockQueryForm() {
    SpUtil::putDouble(kSqfClassWidthKey, m_classWidth);
    SpUtil::putBool(kSqfZeroKey, m_showZero);
    SpUtil::putBool(kSqfSkuKey, m_skuRows);
    SpUtil::putBool(kSqfPackageKey, m_packages);
    // The grid's footer reads this form's totals while it is torn down.
    dropGrid();
}

FormGridParams StockQueryForm::gridParams() {
    using LCT = LatticeColumnType;
    const FirmFormat &f = firmFormat();
    const bool dualUnit = Firm::config && Firm::config->dualUnit;
    std::vector<LatticeColumnPtr> cols;
    // The goods fields the firm shows, in its order.
    for (const BaseFieldConfigData &field : BaseField::goodsFieldList()) {
        if (field.state != 1)
            continue;
        if (field.fieldKey == QStringLiteral("主图")) {
            auto photo = LatticeColumn::create(QStringLiteral("photo"), tt(QStringLiteral("图")), LCT::image(),
                                               {.width = 35, .cellPadding = QMarginsF()});
            photo->print = false;
            cols.push_back(photo);
        } else if (field.fieldKey == QStringLiteral("货号")) {
            cols.push_back(LatticeColumn::create(QStringLiteral("code"), tt(QStringLiteral("货号")), LCT::text(), {.width = 120}));
        } else if (field.fieldKey == QStringLiteral("品名")) {
            cols.push_back(LatticeColumn::create(QStringLiteral("name"), tt(QStringLiteral("品名")), LCT::text(),
                                                 {.width = 240, .minWidth = 100}));
        } else if (field.fieldKey == QStringLiteral("条码")) {
            cols.push_back(LatticeColumn::create(QStringLiteral("barcode"), tt(QStringLiteral("条码")), LCT::text(), {.width = 120}));
        }
    }
    auto text = [this](const char *key, const QString &title, double width, bool sku) {
        return LatticeColumn::create(QString::fromLatin1(key), title, LCT::text(), {.width = width, .hide = sku && !m_skuRows});
    };
    cols.push_back(text("unit_name", tt(QStringLiteral("单位")), 80, false));
    cols.push_back(text("spec_name", tt(QStringLiteral("规格")), 60, true));
    if (!Firm::config || Firm::config->colorTypeOpen)
        cols.push_back(text("color_name", Firm::config ? Firm::config->colorTypeName.value_or(QString()) : tt(QStringLiteral("颜色")), 70, true));
    if (!Firm::config || Firm::config->sizeTypeOpen)
        cols.push_back(text("size_name", Firm::config ? Firm::config->sizeTypeName.value_or(QString()) : tt(QStringLiteral("尺码")), 70, true));
    cols.push_back(text("sn_code", tt(QStringLiteral("序列号")), 120, true));
    cols.push_back(text("batch_code", tt(QStringLiteral("批号")), 120, true));
    cols.push_back(LatticeColumn::create(QStringLiteral("prod_date"), tt(QStringLiteral("生产日期")), LCT::date(),
                                         {.width = 120, .hide = !m_skuRows}));
    auto qty = LatticeColumn::create(QStringLiteral("stock_qty"), tt(QStringLiteral("实物库存")),
                                     reportNumberType(f.decimalQty, false), {.width = 80});
    qty->showTotal = true;
    qty->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row)
            return nullptr;
        return plainLabel(roundToQty(c.row->value(QStringLiteral("stock_qty")).toDouble()),
                          textStyle(13, WidgetTheme::primary(), true));
    };
    cols.push_back(qty);
    cols.push_back(LatticeColumn::create(QStringLiteral("multi_rate_str"), tt(QStringLiteral("多包装")), LCT::text(),
                                         {.width = 120, .hide = !m_packages, .enableSorting = false}));
    auto dual = LatticeColumn::create(QStringLiteral("stock_dual_qty"), tt(QStringLiteral("副单位")),
                                      reportNumberType(f.decimalQty), {.width = 80, .hide = !dualUnit});
    dual->print = dualUnit;
    dual->showTotal = true;
    goodsreportui::dualQtyCell(*dual, "stock_dual_qty");
    cols.push_back(dual);
    cols.push_back(LatticeColumn::create(QStringLiteral("order_qty"), tt(QStringLiteral("订单库存")),
                                         reportNumberType(f.decimalQty), {.width = 80}));
    auto sum = LatticeColumn::create(QStringLiteral("sum_qty"), tt(QStringLiteral("理论库存")),
                                     reportNumberType(f.decimalQty), {.width = 80});
    sum->showTotal = true;
    cols.push_back(sum);
    auto price = LatticeColumn::create(QStringLiteral("stock_price"), tt(QStringLiteral("成本均价")),
                                       reportNumberType(f.decimalPrice, false), {.width = 80});
    ReportCostRule::apply(*price);
    cols.push_back(price);
    auto total = LatticeColumn::create(QStringLiteral("stock_total"), tt(QStringLiteral("成本金额")),
                                       reportNumberType(f.decimalTotal, false), {.width = 80});
    total->showTotal = true;
    ReportCostRule::apply(*total);
    cols.push_back(total);
    cols.push_back(LatticeColumn::create(QStringLiteral("update_time"), tt(QStringLiteral("更新时间")), LCT::dateTime(), {.width = 80}));
    // Every column but the warehouse block, the photo and the package text sorts on the server.
    for (const LatticeColumnPtr &c : cols)
        if (c->field != QLatin1String("photo") && c->field != QLatin1String("multi_rate_str"))
            c->trueSort = true;
        else
            c->enableSorting = false;

    FormGridParams p = numberedGrid(gridController(), QStringLiteral("stock_query_form"), kStockQueryPageSize);
    p.columns = std::move(cols);
    p.loadGridData = [this](int page, int size, std::optional<QString> sortField,
                            std::optional<bool> asc) -> QCoro::Task<QList<SqfJson>> {
        StockListArgs args;
        args.classId = m_classId.value_or(0);
        args.filter = *m_filter;
        args.page = page;
        args.pageSize = size;
        args.barcode = m_search;
        args.showPackage = m_packages;
        args.showZero = m_showZero;
        args.sortAsc = asc;
        args.sortField = sortField;
        args.whseId = m_whseId;
        args.showSku = m_skuRows;
        args.showWhse = m_whseColumns;
        const bool whse = m_whseColumns;
        const bool packages = m_packages;
        const QList<qint64> ids = m_whseIds;
        const QList<StockListData> rows = co_await StockModel::loadStockList(args);
        QList<SqfJson> maps;
        int leftOut = 0;
        for (const StockListData &r : rows)
            if (std::optional<SqfJson> map = StockListRows::enrich(r, ids, whse, packages))
                maps.append(std::move(*map));
            else
                ++leftOut;
        ReportRows::tellLeftOut(leftOut);
        co_return maps;
    };
    p.beforeReload = [this]() -> QCoro::Task<void> {
        const ScreenWork::Ticket self = work().alive();
        const qint64 classId = m_classId.value_or(0);
        const GoodsListDrawerData filter = *m_filter;
        const qint64 whse = m_whseId;
        const QString search = m_search;
        // Named, not temporaries of the co_await (GCC 12 destroys those twice).
        std::function<QCoro::Task<SqfJson>()> load = [classId, filter, whse, search]() -> QCoro::Task<SqfJson> {
            // The totals always count zero stock.
            const auto totals = co_await StockModel::loadStockClassTotal(classId, filter, whse, search);
            if (!totals)
                co_return SqfJson();
            co_return StockClassTotalDataToJson(*totals).value_or(SqfJson());
        };
        std::function<void(const SqfJson &)> apply = [self, this](const SqfJson &totals) {
            // A failed answer keeps the totals shown.
            if (self && totals.is_object())
                this->m_totals = totals;
        };
        co_await gridController()->loadSums(std::move(load), std::move(apply));
    };
    p.onColumnTotalCallback = [this](const LatticeColumn &c) {
        return ReportFigures::sumValue(m_totals, c.field.toUtf8().constData()).toDouble();
    };
    openRowsOnDoubleTap(p, [this](const nlohmann::ordered_json &row) { openRow(row); });
    p.onCellTap = [this](const LatticeGridOnCellTapEvent &e) {
        if (e.cell && e.cell->column() && e.cell->column()->field == QLatin1String("stock_qty") && e.cell->row())
            openRow(gridRowMap(*e.cell->row()));
    };
    return p;
}

void StockQueryForm::reload() { gridController()->buildGridData(true); }

void StockQueryForm::setShowZero(bool on) {
    m_showZero = on;
    reload();
}

void StockQueryForm::setSkuRows(bool on) {
    m_skuRows = on;
    for (const QString &field : kSqfSkuFields)
        gridController()->showOrHideColumn(field, on);
    reload();
}

void StockQueryForm::setWhseColumns(bool on) {
    if (on == m_whseColumns)
        return;
    m_whseColumns = on;
    if (LatticeGridStateManager *state = gridController()->stateManager(); state && !m_whseCols.empty()) {
        if (on)
            state->insertColumns(StockListRows::whseColumnIndex(m_skuRows), m_whseCols);
        else
            state->removeColumns(m_whseCols);
    }
    reload();
}

void StockQueryForm::setPackages(bool on) {
    m_packages = on;
    gridController()->showOrHideColumn(QStringLiteral("multi_rate_str"), on);
    reload();
}

void StockQueryForm::setWarehouse(qint64 whseId) {
    m_whseId = whseId;
    reload();
}

void StockQueryForm::setClass(qint64 classId) {
    m_classId = classId == 0 ? std::nullopt : std::optional<qint64>(classId);
    reload();
}

void StockQueryForm::setSearch(const QString &text) {
    m_search = text;
    reload();
}

QCoro::Task<void> StockQueryForm::openFilter() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<bool> closed =
        co_await self(showGoodsListFilter(m_filter, QString::fromLatin1(GoodsListDrawerData::kStockListKey)));
    // Any result reloads: the panel has written what was chosen into the record.
    if (closed.held())
        reload();
}

void StockQueryForm::openRow(const Json &row) {
    StockQueryInfoForm::openGoods(rowWholeNumber(row, "id").value_or(0), m_whseId, jsonString(row, "name"));
}

#include "moc_stock_query_form.cpp"
