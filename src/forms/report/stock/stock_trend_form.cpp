#include "forms/report/stock/stock_trend_form.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "forms/report/report_grid_tools.h"
#include "forms/report/stock/stock_query_info_form.h"
#include "forms/report/stock/stock_trend_chart.h"
#include "model/config/firm.h"
#include "model/stock/stock_model.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"
#include "json/json_value.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
using StfJson = nlohmann::ordered_json;
constexpr int kStockTrendModule = 420;
constexpr unsigned kStockTrendUp = 0xFF59B21E;
constexpr unsigned kStockTrendDown = 0xFFFB7135;
const QString kStockTrendDaysKey = QStringLiteral("futureDays");

QDate stockTrendToday() { return TimeUtils::now().date(); }
double stockTrendNum(const StfJson &row, const char *key) {
    const auto it = row.find(key);
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}
QPushButton *stockTrendMenuEntry(const QString &text, const char *name, QWidget *owner, std::function<void()> run) {
    auto *b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setFlat(true);
    QFont font = b->font();
    font.setPixelSize(13);
    b->setFont(font);
    QObject::connect(b, &QPushButton::clicked, owner, [b, owner, run = std::move(run)] {
        if (QWidget *menu = b->window(); menu != owner->window())
            menu->close();
        run();
    });
    return b;
}
} // namespace

StfJson StockTrendForm::OrderBillRequest::arguments() const {
    StfJson types = StfJson::array();
    for (qint64 t : typeList)
        types.push_back(t);
    return StfJson{{"typeList", types}, {"billStatus", billStatus}, {"filter", filter.toJson()}};
}

StockTrendForm::StockTrendForm(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StockTrendForm"));
    // A stored count outside 10..40 is used as it is; the buttons only move it towards the range.
    // One beyond 1..100 (a damaged file) would build that many columns: the default instead.
    const std::optional<qint64> stored = SpUtil::getInt(kStockTrendDaysKey);
    m_days = stored && *stored >= 1 && *stored <= 100 ? int(*stored) : TrendProjection::kDefaultDays;
    auto *root = new QVBoxLayout(this);
    ModuleTitleBarParams title;
    title.moduleId = kStockTrendModule;
    root->addWidget(new ModuleTitleBar(title, this));

    auto *bar = new QHBoxLayout();
    bar->addWidget(plainLabel(tt(QStringLiteral("参考线")) + QStringLiteral("："), textStyle(13)));
    MenuButtonParams mp;
    mp.texts = {tt(QStringLiteral("零库存")), tt(QStringLiteral("库存下限")), tt(QStringLiteral("库存上限"))};
    mp.selectedIndex = m_refLine;
    mp.onSelected = [this](int i) { setReferenceLine(i); };
    auto *refMenu = new MenuButton(mp, this);
    refMenu->setObjectName(QStringLiteral("stockTrendReference"));
    bar->addWidget(refMenu);
    ExCheckBoxParams only;
    only.text = tt(QStringLiteral("仅显示订货商品"));
    only.value = m_onlyOrder;
    only.onChanged = [this](bool on) { setOnlyOrder(on); };
    bar->addWidget(new ExCheckBox(only, this));
    bar->addWidget(new SelectStockMenu([this](qint64 id) { setWarehouse(id); }, 140, Qt::AlignLeft | Qt::AlignVCenter, this));
    bar->addWidget(plainLabel(tt(QStringLiteral("显示天数")), textStyle(13)));
    QtyEditorParams qp;
    qp.qty = m_days;
    qp.alwaysShowMinus = true;
    qp.showZero = true;
    qp.numberWidth = 40;
    qp.onMinus = [this] { minusDay(); };
    qp.onPlus = [this] { plusDay(); };
    m_daysEditor = new QtyEditor(qp, this);
    m_daysEditor->setObjectName(QStringLiteral("stockTrendDays"));
    bar->addWidget(m_daysEditor);
    addToolSearch(bar, 180, findHint("货号", "品名"), [this](const QString &s) { setSearch(s); }, this);
    bar->addStretch(1);
    m_gridCtrl = new FormGridController(this);
    addExportAndPrint(bar, m_gridCtrl, tt(QStringLiteral("库存趋势分析")));
    root->addLayout(bar);

    m_chart = new StockTrendChart(this);
    m_chart->setVisible(false);
    root->addWidget(m_chart);

    using LCT = LatticeColumnType;
    const FirmFormat &f = firmFormat();
    std::vector<LatticeColumnPtr> cols;
    const auto column = [](const char *key, const char *t, LatticeColumnTypePtr type, double width, bool server) {
        auto c = LatticeColumn::create(QString::fromLatin1(key), tt(QString::fromUtf8(t)), std::move(type),
                                       {.width = width, .readOnly = true});
        c->trueSort = server;
        return c;
    };
    auto code = column("code", "货号", LCT::text(), 80, true);
    code->frozen = LatticeColumnFrozen::start;
    auto name = column("name", "品名", LCT::text(), 140, true);
    name->frozen = LatticeColumnFrozen::start;
    cols = {code, name, column("unit_name", "单位", LCT::text(), 60, false),
            column("upper_limit", "库上限", reportNumberType(f.decimalQty), 65, false),
            column("lower_limit", "库下限", reportNumberType(f.decimalQty), 65, false),
            column("stock_qty", "当前库存", reportNumberType(f.decimalQty), 100, false)};
    auto avg = column("avg_sale", "日均销量", reportNumberType(f.decimalTotal), 70, true);
    avg->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row)
            return nullptr;
        return plainLabel(roundToPrice(c.row->value(QStringLiteral("avg_sale")).toDouble()),
                          textStyle(12, WidgetTheme::primary(), true));
    };
    cols.push_back(avg);
    for (int i = 0; i < m_days; ++i)
        cols.push_back(dayColumn(i, false));

    FormGridParams p = numberedGrid(m_gridCtrl, QStringLiteral("stock_trend_form"), kPageSize, false);
    p.mode = LatticeGridMode::normal;
    p.cellTextStyle = cellText13();
    p.columns = std::move(cols);
    p.loadGridData = [this](int page, int size, std::optional<QString> sortField, std::optional<bool> asc) {
        return loadTrendList(page, size, std::move(sortField), asc);
    };
    p.afterReload = [this] { afterFreshLoad(); };
    p.onSelectedCell = [this](const LatticeGridOnSelectedCellEvent &e) {
        if (e.row && e.row != m_remembered)
            refreshTrendLine(e.row);
    };
    p.onOpenRow = [this](const LatticeRowPtr &row, int, LatticeColumn *col) {
        if (!row || !col)
            return;
        if (col->field == QLatin1String("avg_sale"))
            editAvgSale(row);
        else if (TrendProjection::dayIndex(col->field))
            goOrderBill(col->field, row->value(QStringLiteral("id")).toLongLong());
    };
    p.rightMenuBuilder = [this](const LatticeRowPtr &row) { return buildRowMenu(row); };
    m_grid = new FormGrid(std::move(p), this);
    root->addWidget(m_grid, 1);
    setFocusProxy(m_grid);
}

StockTrendForm::~StockTrendForm() {
    SpUtil::putInt(kStockTrendDaysKey, m_days);
    delete m_grid;
    m_grid = nullptr;
}

LatticeColumnPtr StockTrendForm::dayColumn(int i, bool added) const {
    auto c = LatticeColumn::create(TrendProjection::dayKey(i), TrendProjection::dayTitle(stockTrendToday(), i),
                                   reportNumberType(firmFormat().decimalTotal),
                                   {.width = added ? 70.0 : 65.0, .readOnly = true});
    c->trueSort = true;
    if (!added) {
        const QString key = c->field;
        c->renderer = [key](const LatticeRenderContext &ctx) -> QWidget * {
            if (!ctx.row)
                return nullptr;
            const double v = ctx.row->value(key).toDouble();
            return plainLabel(roundToQty(v), textStyle(13, QColor::fromRgba(v > 0 ? kStockTrendUp : kStockTrendDown)));
        };
    }
    return c;
}

QCoro::Task<QList<StfJson>> StockTrendForm::loadTrendList(int page, int pageSize, std::optional<QString> sortField,
                                                          std::optional<bool> asc) {
    const ScreenWork::Ticket self = work().alive();
    const qsizetype from = qsizetype(page - 1) * pageSize;
    // Kept records answer a rebuild only for the order they were asked in; another header
    // sort asks the server.
    const bool sameSort = sortField == m_keptSortField && asc == m_keptAsc;
    QList<StockTrendData> records;
    if (m_reload || !sameSort) {
        std::optional<QList<StockTrendData>> got =
            co_await self(StockModel::stockTrendList(asc, sortField, m_onlyOrder, page, pageSize, m_search, m_whseId));
        if (!got)
            co_return {};
        records = std::move(*got);
        // The records of every loaded page are kept, so a change of N rebuilds each of them.
        m_kept = m_kept.mid(0, qMin(from, m_kept.size())) + records;
        m_keptSortField = sortField;
        m_keptAsc = asc;
    } else {
        records = m_kept.mid(from, pageSize);
    }
    const QDate today = stockTrendToday();
    QList<StfJson> maps;
    for (const StockTrendData &r : records)
        maps.append(TrendProjection::rowData(r, m_days, today));
    co_return maps;
}

void StockTrendForm::afterFreshLoad() {
    const auto rows = m_gridCtrl->rows();
    if (rows.empty()) {
        // Nothing is shown any more: the chart of an earlier row would describe no row.
        m_remembered.reset();
        m_chartData = {};
        redrawChart();
        return;
    }
    m_gridCtrl->setFocusCell(QStringLiteral("name"), rows.front());
    refreshTrendLine(rows.front());
}

void StockTrendForm::refreshTrendLine(const LatticeRowPtr &row) {
    if (!row)
        return;
    m_remembered = row;
    m_chartData = TrendProjection::chartOf(gridRowMap(*row), m_days);
    redrawChart();
}

void StockTrendForm::redrawChart() {
    m_chart->setVisible(!m_chartData.points.isEmpty());
    m_chart->showChart(m_chartData, TrendProjection::referenceValue(m_chartData, m_refLine), stockTrendToday());
}

void StockTrendForm::setReferenceLine(int line) {
    m_refLine = line;
    redrawChart();
}

void StockTrendForm::setOnlyOrder(bool on) {
    m_onlyOrder = on;
    m_reload = true;
    m_gridCtrl->buildGridData(true);
}

void StockTrendForm::setWarehouse(qint64 whseId) {
    m_whseId = whseId;
    m_reload = true;
    m_gridCtrl->buildGridData(true);
}

void StockTrendForm::setSearch(const QString &text) {
    m_search = text;
    m_reload = true;
    m_gridCtrl->buildGridData(true);
}

void StockTrendForm::plusDay() {
    if (m_days >= TrendProjection::kMaxDays)
        return;
    m_gridCtrl->appendColumns({dayColumn(m_days, true)});
    ++m_days;
    m_daysEditor->setQty(m_days);
    m_reload = false;
    m_gridCtrl->buildGridData(true);
}

void StockTrendForm::minusDay() {
    if (m_days <= TrendProjection::kMinDays)
        return;
    // The last day column by its key: after a column move the last shown column may be any.
    const QString last = TrendProjection::dayKey(m_days - 1);
    for (const LatticeColumnPtr &c : m_gridCtrl->columns())
        if (c->field == last) {
            if (LatticeGridStateManager *state = m_gridCtrl->stateManager())
                state->removeColumns({c});
            break;
        }
    --m_days;
    m_daysEditor->setQty(m_days);
    m_reload = false;
    m_gridCtrl->buildGridData(true);
}

QStringList StockTrendForm::rowMenuTitles() const {
    QStringList titles{tt(QStringLiteral("库存详情"))};
    const LatticeGridStateManager *state = m_gridCtrl->stateManager();
    const LatticeCell *cell = state ? state->currentCell() : nullptr;
    if (cell && cell->column() && TrendProjection::dayIndex(cell->column()->field))
        titles << tt(QStringLiteral("相关订单"));
    titles << tt(QStringLiteral("货品详情"));
    return titles;
}

QList<QWidget *> StockTrendForm::buildRowMenu(const LatticeRowPtr &row) {
    if (!row)
        return {};
    const StfJson map = gridRowMap(*row);
    QList<QWidget *> entries;
    entries << stockTrendMenuEntry(tt(QStringLiteral("库存详情")), "stockTrendMenuStock", this,
                                   [this, map] { openStockInfo(map); });
    const LatticeCell *cell = m_gridCtrl->stateManager() ? m_gridCtrl->stateManager()->currentCell() : nullptr;
    if (cell && cell->column() && TrendProjection::dayIndex(cell->column()->field)) {
        const QString field = cell->column()->field;
        entries << stockTrendMenuEntry(tt(QStringLiteral("相关订单")), "stockTrendMenuOrders", this, [this, field, map] {
            goOrderBill(field, jsonInt(map, "id").value_or(0));
        });
    }
    entries << stockTrendMenuEntry(tt(QStringLiteral("货品详情")), "stockTrendMenuGoods", this,
                                   [this, map] { openGoodsInfo(map); });
    return entries;
}

void StockTrendForm::openStockInfo(const StfJson &row) {
    if (stockTrendNum(row, "stock_qty") == 0) {
        Toast::show(tt(QStringLiteral("当前货品在默认仓库没有库存")));
        return;
    }
    const std::optional<qint64> whse = Firm::defaultWarehouse ? Firm::defaultWarehouse->id : std::nullopt;
    StockQueryInfoForm::open(jsonInt(row, "id").value_or(0), whse, tt(QStringLiteral("库存详情")));
}

void StockTrendForm::openGoodsInfo(const StfJson &row) {
    ToOptions options;
    options.barrierDismissible = true;
    Routes::inst().to(FormRouteList::buildForm(route::GoodsInfoPage, StfJson{{"id", jsonInt(row, "id").value_or(0)}}),
                      options);
}

StockTrendForm::OrderBillRequest StockTrendForm::orderBillRequest(const QString &field, qint64 goodsId, const QDate &today) {
    OrderBillRequest r;
    r.typeList = {3, 6};
    r.billStatus = 1;
    if (const auto range = TrendProjection::orderRange(field, today)) {
        r.filter.startTime = range->begin;
        r.filter.endTime = range->end;
    }
    GoodsListData goods;
    goods.id = goodsId;
    r.filter.goodsList = {goods};
    return r;
}

void StockTrendForm::goOrderBill(const QString &field, qint64 goodsId) {
    if (!TrendProjection::dayIndex(field))
        return;
    m_lastOrder = orderBillRequest(field, goodsId, stockTrendToday());
    const StfJson args = m_lastOrder->arguments();
    // The filter goes to the form; the module check is the bill centre's own.
    FormRoutes::newTab(FormRouteList::buildForm(route::BillListForm, args), route::BillListForm);
}

QCoro::Task<void> StockTrendForm::editAvgSale(LatticeRowPtr row) {
    if (!row || !DialogHooks::showInput)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    InputRequest ask;
    ask.title = tt(QStringLiteral("输入日均销量"));
    ask.initial = TypedNumber::ungrouped(roundToTotal(row->value(QStringLiteral("avg_sale")).toDouble()));
    ask.numeric = true;
    ask.maxLength = 10;
    const std::optional<QString> text = co_await self(DialogHooks::showInput(std::move(ask)));
    if (!text)
        co_return;
    const std::optional<double> avgSale = TypedNumber::read(*text, false);
    if (!avgSale)
        co_return;
    const qint64 id = row->value(QStringLiteral("id")).toLongLong();
    // The goods' own record, so the order quantities count again with the new average.
    StockTrendData record = StockTrendDataFromJson(gridRowMap(*row)).value_or(StockTrendData());
    for (const StockTrendData &k : m_kept)
        if (k.id && *k.id == id) {
            record = k;
            break;
        }
    record.avgSale = *avgSale;
    m_gridCtrl->updateRow(TrendProjection::rowData(record, m_days, stockTrendToday()), row);
    if (m_remembered)
        refreshTrendLine(m_remembered);
}

#include "moc_stock_trend_form.cpp"
