#include "forms/report/stock/stock_query_info_form.h"
#include "forms/report/goods/goods_report_columns.h"
#include "forms/report/report_grid_tools.h"
#include "json/json_value.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "model/config/firm.h"
#include "model/report/report_figures.h"
#include "model/stock/stock_model.h"
#include "model/report/report_rows.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "util/time_utils.h"
#include "util/toast.h"
#include "util/dialog_hooks.h"
#include "ui/util/icon_provider.h"
#include "widgets/common_widget/label_card.h"
#include "widgets/common_widget/mouse_resize_widget.h"
#include "widgets/common_widget/value_text.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/report_cost_rule.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
using SqifJson = nlohmann::ordered_json;
const QString kSqifWidthKey = QStringLiteral("stockGridWidth");
constexpr int kSqifStockPageSize = 1000;
constexpr int kSqifBillPageSize = 50;
constexpr int kSqifCostIcon = 0xE641;
const QColor kSqifPickedBorder = QColor::fromRgba(0xFFFB7135);
const QColor kSqifExcess = QColor::fromRgba(0xFFFF5722);
const QColor kSqifShortage = QColor::fromRgba(0xFFFF3660);
const QColor kSqifShelfLife = QColor::fromRgba(0xFFBE73CC);
const QColor kSqifExpired = QColor::fromRgba(0xFFBE73CC);
const QColor kSqifDue = QColor::fromRgba(0xFFFF9800);
const QList<QColor> kSqifChipTints = {QColor(0xFF, 0xF3, 0xE0), QColor(0xE3, 0xF2, 0xFD), QColor(0xE8, 0xF5, 0xE9),
                                      QColor(0xFC, 0xE4, 0xEC), QColor(0xED, 0xE7, 0xF6), QColor(0xE0, 0xF7, 0xFA)};

// A box that reports a press of the left button.
class SqifPressBox : public QFrame {
public:
    SqifPressBox(std::function<void()> onPress, QWidget *parent = nullptr) : QFrame(parent), m_onPress(std::move(onPress)) {}

protected:
    void mousePressEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && m_onPress) {
            e->accept();
            m_onPress();
            return;
        }
        QFrame::mousePressEvent(e);
    }

private:
    std::function<void()> m_onPress;
};

QString sqifText(const std::optional<QString> &v) { return v.value_or(QString()); }
QString sqifQty(double v) { return roundToQty(v); }
QString sqifMoney(double v) {
    if (!ReportFigures::canViewCost())
        return QString::fromLatin1(ReportFigures::kHiddenCost);
    return firmFormat().currency + roundToTotal(v);
}

QLabel *sqifValueLabel(const QString &title, const QString &value, const QString &name) {
    auto *l = new QLabel(title + QLatin1Char('\n') + value);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    return l;
}
} // namespace

StockQueryInfoForm::StockQueryInfoForm(qint64 goodsId, std::optional<qint64> whseId, QWidget *parent)
    : QWidget(parent), m_goodsId(goodsId) {
    setObjectName(QStringLiteral("StockQueryInfoForm"));
    m_selection.whseName = tt(QStringLiteral("全部仓库"));
    // loadData: the stored panel width and the warehouse the form was opened with.
    m_gridWidth = SpUtil::getDouble(kSqifWidthKey, kDefaultGridWidth);
    m_selection.whseId = whseId.value_or(0);

    auto *root = new QVBoxLayout(this);
    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("stockInfoTop"));
    m_topLayout = new QVBoxLayout(m_top);
    m_topLayout->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_top);

    m_gridRow = new QWidget(this);
    auto *row = new QHBoxLayout(m_gridRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_leftPanel = new QWidget(m_gridRow);
    auto *left = new QVBoxLayout(m_leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(plainLabel(tt(QStringLiteral("库存明细")), textStyle(13, {}, true)));
    left->addWidget(buildStockGrid(), 1);
    row->addWidget(m_leftPanel);
    auto *divider = new MouseResizeWidget([this](QPointF d) { dragDivider(d.x()); }, Qt::Horizontal, m_gridRow);
    divider->setObjectName(QStringLiteral("stockInfoDivider"));
    divider->setFixedWidth(6);
    row->addWidget(divider);
    auto *rightPanel = new QWidget(m_gridRow);
    auto *right = new QVBoxLayout(rightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(plainLabel(tt(QStringLiteral("库存变更历史（双击打开单据）")), textStyle(13, {}, true)));
    right->addWidget(buildBillGrid(), 1);
    row->addWidget(rightPanel, 1);
    root->addWidget(m_gridRow, 1);
    rebuildTop();
    applyGridWidth();
}

StockQueryInfoForm::~StockQueryInfoForm() {
    SpUtil::putDouble(kSqifWidthKey, m_gridWidth);
    // The grids' footers read this form's sums while they are torn down: they go while the
    // sums are still there.
    QList<QPointer<FormGrid>> grids;
    for (FormGrid *g : findChildren<FormGrid *>())
        grids << g;
    for (const QPointer<FormGrid> &g : grids)
        delete g.data();
}

void StockQueryInfoForm::open(qint64 goodsId, std::optional<qint64> whseId, const std::optional<QString> &title) {
    FormRoutes::newTab(new StockQueryInfoForm(goodsId, whseId), route::StockQueryInfoForm, title);
}

void StockQueryInfoForm::openGoods(qint64 goodsId, std::optional<qint64> whseId, const QString &goodsName) {
    open(goodsId, whseId, goodsName + QLatin1Char(' ') + tt(QStringLiteral("库存详情")));
}

QList<SqifJson> StockQueryInfoForm::specMaps() const {
    QList<SqifJson> maps;
    for (const StockSpecData &s : m_info.specList)
        maps.append(SqifJson{{"id", s.id.value_or(0)}, {"name", s.name.toStdString()}, {"unit_rate", s.unitRate}});
    return maps;
}

// ---- loading ----

QCoro::Task<void> StockQueryInfoForm::loadStockInfo() {
    const ScreenWork::Ticket self = work().alive();
    const auto answer = co_await self(StockModel::loadStockInfo(m_goodsId));
    if (!self)
        co_return;
    m_info = answer.value_or(StockInfoData());
    if (!m_info.goodsId)
        co_return; // an empty record: the cost price keeps its last value
    if (m_info.unitType.value_or(0) == 3) {
        m_stockCtrl->showOrHideColumn(QStringLiteral("spec_qty"), true);
        m_stockCtrl->showOrHideColumn(QStringLiteral("unit_rate"), true);
    }
    StockDetailRows::settleWarehouse(m_info, m_selection);
    m_costPrice = StockDetailRows::costAveragePrice(m_info, m_selection.whseId);
}

QCoro::Task<void> StockQueryInfoForm::reloadBoth() {
    const ScreenWork::Ticket self = work().alive();
    rebuildTop();
    if (!co_await self(m_billCtrl->buildGridData(true)))
        co_return;
    co_await m_stockCtrl->buildGridData(true);
}

FormGrid *StockQueryInfoForm::buildStockGrid() {
    using LCT = LatticeColumnType;
    const FirmFormat &f = firmFormat();
    const bool dualUnit = Firm::config && Firm::config->dualUnit;
    auto text = [](const char *key, const char *title, double width, bool hide = false) {
        return LatticeColumn::create(QString::fromLatin1(key), tt(QString::fromUtf8(title)), LCT::text(),
                                     {.width = width, .hide = hide});
    };
    std::vector<LatticeColumnPtr> cols;
    cols.push_back(text("whse_name", "仓库", 80));
    cols.push_back(text("sn", "序列号", 100, true));
    cols.push_back(text("unit_name", "单位", 80, true));
    cols.push_back(text("spec_name", "规格", 80));
    if (!Firm::config || Firm::config->colorTypeOpen)
        cols.push_back(LatticeColumn::create(QStringLiteral("color_name"),
                                             Firm::config ? sqifText(Firm::config->colorTypeName) : tt(QStringLiteral("颜色")),
                                             LCT::text(), {.width = 60, .hide = true}));
    if (!Firm::config || Firm::config->sizeTypeOpen)
        cols.push_back(LatticeColumn::create(QStringLiteral("size_name"),
                                             Firm::config ? sqifText(Firm::config->sizeTypeName) : tt(QStringLiteral("尺码")),
                                             LCT::text(), {.width = 60, .hide = true}));
    cols.push_back(text("batch_code", "批号", 90, true));
    cols.push_back(text("spec_qty", "多包装", 100, true));
    cols.push_back(text("unit_rate", "换算比", 55, true));
    auto qty = LatticeColumn::create(QStringLiteral("qty"), tt(QStringLiteral("实物库存")),
                                     reportNumberType(f.decimalQty, false), {.width = 80});
    qty->showTotal = true;
    qty->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row)
            return nullptr;
        return plainLabel(roundToQty(c.row->value(QStringLiteral("qty")).toDouble()), textStyle(13, {}, true));
    };
    cols.push_back(qty);
    for (const auto &[key, title] : {std::pair{"order_qty", "订单库存"}, std::pair{"sum_qty", "理论库存"}}) {
        auto c = LatticeColumn::create(QString::fromLatin1(key), tt(QString::fromUtf8(title)),
                                       reportNumberType(f.decimalQty, true), {.width = 80});
        c->showTotal = true;
        cols.push_back(c);
    }
    auto price = LatticeColumn::create(QStringLiteral("price"), tt(QStringLiteral("成本单价")),
                                       reportNumberType(f.decimalPrice, false), {.width = 100});
    if (ReportFigures::canViewCost())
        price->renderer = [](const LatticeRenderContext &c) -> QWidget * {
            if (!c.row)
                return nullptr;
            const QString shown = roundToPrice(c.row->value(QStringLiteral("price")).toDouble());
            if (c.row->value(QStringLiteral("batch_state")).toBool())
                return plainLabel(shown, textStyle(13, {}, true));
            auto *box = new QWidget();
            auto *l = new QHBoxLayout(box);
            l->setContentsMargins(0, 0, 0, 0);
            l->setSpacing(2);
            l->addWidget(plainLabel(shown, textStyle(13)));
            auto *icon = new QLabel(box);
            icon->setObjectName(QStringLiteral("costAdjustMark"));
            icon->setFont(IconProvider::font(14));
            icon->setText(IconProvider::text(kSqifCostIcon));
            setTextColor(icon, WidgetTheme::grey());
            l->addWidget(icon);
            l->addStretch();
            return box;
        };
    ReportCostRule::apply(*price);
    cols.push_back(price);
    auto total = LatticeColumn::create(QStringLiteral("total"), tt(QStringLiteral("成本金额")),
                                       reportNumberType(f.decimalTotal, false), {.width = 80});
    total->showTotal = true;
    ReportCostRule::apply(*total);
    cols.push_back(total);
    auto dual = LatticeColumn::create(QStringLiteral("dual_qty"), tt(QStringLiteral("副单位")),
                                      reportNumberType(f.decimalQty, true), {.width = 80, .hide = !dualUnit});
    dual->print = dualUnit;
    dual->showTotal = true;
    goodsreportui::dualQtyCell(*dual, "dual_qty");
    cols.push_back(dual);
    cols.push_back(LatticeColumn::create(QStringLiteral("prod_date"), tt(QStringLiteral("生产日")), LCT::date(),
                                         {.width = 90, .hide = true}));
    cols.push_back(LatticeColumn::create(QStringLiteral("exp_date"), tt(QStringLiteral("到期日")), LCT::date(),
                                         {.width = 90, .hide = true}));
    auto status = LatticeColumn::create(QStringLiteral("exp_days"), tt(QStringLiteral("状态")), LCT::text(),
                                        {.width = 90, .hide = true});
    status->formatter = [](const LatticeCell &cell) {
        return QVariant(StockDetailRows::expStatusText(qint64(cell.value().toDouble())));
    };
    status->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row)
            return nullptr;
        const qint64 days = qint64(c.row->value(QStringLiteral("exp_days")).toDouble());
        const QString shown = StockDetailRows::expStatusText(days);
        if (days > 0)
            return plainLabel(shown, textStyle(13));
        if (days < 0)
            return plainLabel(shown, textStyle(13, kSqifExpired, true));
        return plainLabel(shown, textStyle(13, kSqifDue));
    };
    cols.push_back(status);

    m_stockCtrl = new FormGridController(this);
    FormGridParams p = numberedGrid(m_stockCtrl, QStringLiteral("stock_query_info_form_stock"), kSqifStockPageSize);
    p.cellTextStyle = cellText13();
    p.columns = std::move(cols);
    p.loadGridData = [this](int page, int, std::optional<QString>,
                            std::optional<bool>) -> QCoro::Task<QList<SqifJson>> {
        const ScreenWork::Ticket self = work().alive();
        if (page > 1)
            co_return QList<SqifJson>();
        if (!co_await self(loadStockInfo()))
            co_return QList<SqifJson>();
        m_table = StockDetailRows::build(m_info, m_selection.whseId, TimeUtils::now().date());
        // Columns shown by data stay shown; batch columns follow the goods' management.
        if (m_table.color)
            m_stockCtrl->showOrHideColumn(QStringLiteral("color_name"), true);
        if (m_table.size)
            m_stockCtrl->showOrHideColumn(QStringLiteral("size_name"), true);
        if (m_table.serial)
            m_stockCtrl->showOrHideColumn(QStringLiteral("sn"), true);
        if (m_table.batchRows) {
            m_stockCtrl->showOrHideColumn(QStringLiteral("batch_code"), m_table.batch);
            for (const char *key : {"prod_date", "exp_date", "exp_days"})
                m_stockCtrl->showOrHideColumn(QString::fromLatin1(key), m_table.expiry);
        }
        rebuildTop();
        co_return m_table.rows;
    };
    p.onColumnTotalCallback = [this](const LatticeColumn &c) {
        const QString &k = c.field;
        const Decimal v = k == QLatin1String("qty")         ? m_table.qty
                          : k == QLatin1String("order_qty") ? m_table.orderQty
                          : k == QLatin1String("sum_qty")   ? m_table.sumQty
                          : k == QLatin1String("dual_qty")  ? m_table.dualQty
                          : k == QLatin1String("total")     ? m_table.total
                                                            : Decimal();
        return v.toDouble();
    };
    p.onOpenRow = [this](const LatticeRowPtr &row, int, LatticeColumn *column) {
        if (row && column)
            openStockCell(gridRowMap(*row), column->field);
    };
    return new FormGrid(std::move(p), this);
}

FormGrid *StockQueryInfoForm::buildBillGrid() {
    using LCT = LatticeColumnType;
    const FirmFormat &f = firmFormat();
    const bool dualUnit = Firm::config && Firm::config->dualUnit;
    std::vector<LatticeColumnPtr> cols;
    auto type = LatticeColumn::create(QStringLiteral("bill_type_name"), tt(QStringLiteral("单据")), LCT::text(), {.width = 120});
    type->renderer = [](const LatticeRenderContext &c) -> QWidget * {
        if (!c.row)
            return nullptr;
        BillTypeIconParams bp;
        bp.typeId = billTypeKept(c.row->value(QStringLiteral("bill_type_id")).toLongLong());
        bp.showName = true;
        return new BillTypeIcon(bp);
    };
    cols.push_back(type);
    cols.push_back(LatticeColumn::create(QStringLiteral("bill_code"), tt(QStringLiteral("编号")), LCT::text(), {.width = 120}));
    cols.push_back(LatticeColumn::create(QStringLiteral("bill_date"), tt(QStringLiteral("业务日期")), LCT::date(), {.width = 90}));
    cols.push_back(LatticeColumn::create(QStringLiteral("whse_name"), tt(QStringLiteral("仓库")), LCT::text(),
                                         {.width = 120, .hide = true}));
    for (const auto &[key, title] : {std::pair{"qty", "实物库"}, std::pair{"order_qty", "订单库"}}) {
        auto c = LatticeColumn::create(QString::fromLatin1(key), tt(QString::fromUtf8(title)),
                                       reportNumberType(f.decimalQty, true, true), {.width = 70});
        c->showTotal = true;
        cols.push_back(c);
    }
    auto dual = LatticeColumn::create(QStringLiteral("dual_qty"), tt(QStringLiteral("副单位")),
                                      reportNumberType(f.decimalQty, true, true), {.width = 60, .hide = !dualUnit});
    dual->print = dualUnit;
    dual->showTotal = true;
    cols.push_back(dual);
    auto total = LatticeColumn::create(QStringLiteral("total"), tt(QStringLiteral("库存金额")),
                                       reportNumberType(f.decimalTotal, true, true), {.width = 70});
    total->showTotal = true;
    ReportCostRule::apply(*total);
    cols.push_back(total);
    cols.push_back(LatticeColumn::create(QStringLiteral("time"), tt(QStringLiteral("入账时间")), LCT::dateTime(), {.width = 160}));
    cols.push_back(LatticeColumn::create(QStringLiteral("comment"), tt(QStringLiteral("备注")), LCT::text(), {.width = 120}));
    cols.push_back(LatticeColumn::create(QStringLiteral("summary"), tt(QStringLiteral("摘要")), LCT::text(), {.width = 160}));

    m_billCtrl = new FormGridController(this);
    FormGridParams p = numberedGrid(m_billCtrl, QStringLiteral("stock_query_info_form_bill"), kSqifBillPageSize);
    p.cellTextStyle = cellText13();
    p.columns = std::move(cols);
    p.loadGridData = [this](int page, int size, std::optional<QString>,
                            std::optional<bool>) -> QCoro::Task<QList<SqifJson>> {
        const QList<StockHistoryData> rows = co_await StockModel::loadStockHistory(m_goodsId, page, size, m_selection.whseId);
        QList<SqifJson> maps;
        int leftOut = 0;
        for (StockHistoryData r : rows) {
            // The writer needs the bill type; a row without one is opening stock.
            r.billTypeId = r.billTypeId.value_or(BillType::Opening);
            if (std::optional<SqifJson> map = ReportRows::row(r, leftOut))
                maps.append(std::move(*map));
        }
        ReportRows::tellLeftOut(leftOut);
        co_return maps;
    };
    p.beforeReload = [this]() -> QCoro::Task<void> {
        const ScreenWork::Ticket self = work().alive();
        const qint64 goods = m_goodsId;
        const qint64 whse = m_selection.whseId;
        // Named, not temporaries of the co_await (GCC 12 destroys those twice).
        std::function<QCoro::Task<SqifJson>()> load = [goods, whse] { return StockModel::loadStockHistorySum(goods, whse); };
        std::function<void(const SqifJson &)> apply = [self, this](const SqifJson &sums) {
            if (self)
                this->m_historySums = sums.is_object() ? sums : SqifJson::object();
        };
        co_await m_billCtrl->loadSums(std::move(load), std::move(apply));
    };
    p.onColumnTotalCallback = [this](const LatticeColumn &c) {
        return ReportFigures::sumValue(m_historySums, c.field.toUtf8().constData()).toDouble();
    };
    openRowsOnDoubleTap(p, [this](const nlohmann::ordered_json &row) { openHistoryRow(row); });
    return new FormGrid(std::move(p), this);
}

// ---- the top: head, distribution, warnings ----

void StockQueryInfoForm::rebuildTop() {
    while (QLayoutItem *item = m_topLayout->takeAt(0)) {
        if (QWidget *w = item->widget())
            w->deleteLater();
        delete item;
    }
    m_topLayout->addWidget(buildHead());
    if (!m_info.whseList.isEmpty())
        m_topLayout->addWidget(buildDistribution());
    if (m_info.upperLimit.value_or(0) != 0 || m_info.lowerLimit.value_or(0) != 0)
        m_topLayout->addWidget(buildWarning());
}

QWidget *StockQueryInfoForm::buildHead() {
    auto *head = new QWidget();
    head->setObjectName(QStringLiteral("stockInfoHead"));
    auto *row = new QHBoxLayout(head);
    const QString code = sqifText(m_info.goodsCode);
    const QString name = sqifText(m_info.goodsName);
    GoodsImageParams img;
    img.photo = sqifText(m_info.goodsPhoto);
    img.size = 55;
    img.styleSuffix = QStringLiteral("?imageMogr2/crop/200x200/gravity/center");
    img.name = code + name;
    row->addWidget(new GoodsImageWidget(img, head));
    auto *names = new QVBoxLayout();
    auto *goods = new QPushButton(head);
    goods->setObjectName(QStringLiteral("stockInfoGoods"));
    goods->setFlat(true);
    goods->setText(code.isEmpty() ? name : code + QLatin1Char('\n') + name);
    const qint64 id = m_goodsId;
    connect(goods, &QPushButton::clicked, this, [this, id] {
        if (!m_info.goodsId)
            return;
        // The goods record page; a placeholder of the route table until it exists.
        ToOptions options;
        Routes::inst().to(FormRouteList::buildForm(route::GoodsInfoPage, SqifJson{{"id", id}}), options);
    });
    names->addWidget(goods);
    if (m_info.expState) {
        auto *life = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(12, kSqifShelfLife, true))},
                                       tt(QStringLiteral("保质期")) + QStringLiteral("：┋") +
                                           QString::number(m_info.expDays.value_or(0)) + QStringLiteral("┋ ") +
                                           tt(QStringLiteral("天")),
                                       {}, head);
        life->setObjectName(QStringLiteral("stockInfoShelfLife"));
        names->addWidget(life);
    }
    row->addLayout(names);
    row->addStretch();
    const QString unit = sqifText(m_info.unitName);
    if (m_info.unitType.value_or(0) == 3)
        row->addWidget(sqifValueLabel(tt(QStringLiteral("多包装")), getMultiRateStr(specMaps(), m_info.sumQty, QStringLiteral("┋")),
                                      QStringLiteral("stockInfoPackages")));
    QString physical = sqifQty(m_info.sumQty) + unit;
    if (m_info.sumDualQty != 0)
        physical += QStringLiteral("，") + sqifQty(m_info.sumDualQty) + sqifText(m_info.dualName);
    row->addWidget(sqifValueLabel(tt(QStringLiteral("实物库存")), physical, QStringLiteral("stockInfoQty")));
    row->addWidget(plainLabel(QStringLiteral("+"), textStyle(14)));
    row->addWidget(sqifValueLabel(tt(QStringLiteral("订单库存")), sqifQty(m_info.sumOrderQty) + unit,
                                  QStringLiteral("stockInfoOrderQty")));
    row->addWidget(plainLabel(QStringLiteral("="), textStyle(14)));
    const Decimal theory = Decimal::fromDouble(m_info.sumQty) + Decimal::fromDouble(m_info.sumOrderQty);
    row->addWidget(sqifValueLabel(tt(QStringLiteral("理论库存")), sqifQty(theory.toDouble()) + unit,
                                  QStringLiteral("stockInfoSumQty")));
    const QString cost = ReportFigures::canViewCost() ? firmFormat().currency + roundToPrice(m_costPrice.toDouble())
                                                      : QString::fromLatin1(ReportFigures::kHiddenCost);
    row->addWidget(sqifValueLabel(tt(QStringLiteral("成本均价")), cost, QStringLiteral("stockInfoCostPrice")));
    row->addWidget(sqifValueLabel(tt(QStringLiteral("库存总额")), sqifMoney(m_info.sumTotal), QStringLiteral("stockInfoTotal")));
    return head;
}

QWidget *StockQueryInfoForm::buildDistribution() {
    auto *box = new SqifPressBox([this] { tapDistribution(); });
    box->setObjectName(QStringLiteral("stockInfoDistribution"));
    auto *col = new QVBoxLayout(box);
    col->addWidget(plainLabel(tt(QStringLiteral("库存分布")), textStyle(13, {}, true)));
    auto *chips = new QHBoxLayout();
    const QString unit = sqifText(m_info.unitName);
    for (int i = 0; i < m_info.whseList.size(); ++i) {
        const StockInfoDataWhseList &w = m_info.whseList[i];
        auto *chip = new SqifPressBox([this, i] { tapChip(i); }, box);
        chip->setObjectName(QStringLiteral("stockInfoChip%1").arg(i));
        chip->setFixedWidth(240);
        const bool picked = m_selection.chipIndex && *m_selection.chipIndex == i;
        chip->setProperty("picked", picked);
        const QColor tint = kSqifChipTints[i % kSqifChipTints.size()];
        chip->setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border-radius: 6px; border: %3; }")
                                .arg(chip->objectName(), tint.name(),
                                     picked ? QStringLiteral("2px solid ") + kSqifPickedBorder.name() : QStringLiteral("none")));
        auto *l = new QVBoxLayout(chip);
        l->addWidget(plainLabel(sqifText(w.whseName), textStyle(13, {}, true)));
        QString qty = sqifQty(w.qty.value_or(0)) + unit;
        if (w.dualQty.value_or(0) != 0)
            qty += QStringLiteral(", ") + sqifQty(*w.dualQty) + sqifText(m_info.dualName);
        l->addWidget(plainLabel(qty, textStyle(12), QStringLiteral("chipQty")));
        l->addWidget(plainLabel(sqifMoney(w.total.value_or(0)), textStyle(12), QStringLiteral("chipTotal")));
        chips->addWidget(chip);
    }
    chips->addStretch();
    col->addLayout(chips);
    return box;
}

QWidget *StockQueryInfoForm::buildWarning() {
    auto *box = new QWidget();
    box->setObjectName(QStringLiteral("stockInfoWarning"));
    auto *col = new QVBoxLayout(box);
    col->addWidget(plainLabel(tt(QStringLiteral("库存预警")), textStyle(13, {}, true)));
    auto *line = new QHBoxLayout();
    const StockLimitDiffs d = StockDetailRows::limitDiffs(m_info, m_selection.whseId);
    const QString unit = sqifText(m_info.unitName);
    const qint64 upper = m_info.upperLimit.value_or(0);
    const qint64 lower = m_info.lowerLimit.value_or(0);
    QString up = tt(QStringLiteral("库存上限")) + QStringLiteral("：") + (upper ? QString::number(upper) : tt(QStringLiteral("无")));
    if (d.over < Decimal())
        up += QStringLiteral("　┋") + tt(QStringLiteral("积压")) + QStringLiteral("：") + roundToQty((-d.over).toDouble()) +
              unit + QStringLiteral("┋     ");
    QString low = tt(QStringLiteral("库存下限")) + QStringLiteral("：") + (lower ? QString::number(lower) : tt(QStringLiteral("无")));
    if (d.shortage < Decimal())
        low += QStringLiteral("　┋") + tt(QStringLiteral("缺货")) + QStringLiteral("：") +
               roundToQty((-d.shortage).toDouble()) + unit + QStringLiteral("┋");
    auto *upLabel = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, kSqifExcess, true))}, up, {}, box);
    upLabel->setObjectName(QStringLiteral("stockInfoUpper"));
    auto *lowLabel = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, kSqifShortage, true))}, low, {}, box);
    lowLabel->setObjectName(QStringLiteral("stockInfoLower"));
    line->addWidget(upLabel);
    line->addWidget(lowLabel);
    line->addStretch();
    col->addLayout(line);
    return box;
}

// ---- interaction ----

void StockQueryInfoForm::applyGridWidth() { m_leftPanel->setFixedWidth(int(m_gridWidth)); }

void StockQueryInfoForm::dragDivider(double dx) {
    const double available = m_gridRow->width() > 0 ? m_gridRow->width() : width();
    m_gridWidth = qMax(kMinPanelWidth, m_gridWidth + dx);
    m_gridWidth = qMin(m_gridWidth, available - kMinPanelWidth);
    applyGridWidth();
}

void StockQueryInfoForm::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    // A narrower window never hides the history grid.
    const double available = m_gridRow->width() > 0 ? m_gridRow->width() : width();
    if (available > 2 * kMinPanelWidth && m_gridWidth > available - kMinPanelWidth)
        m_leftPanel->setFixedWidth(int(available - kMinPanelWidth));
    else
        applyGridWidth();
}

QCoro::Task<void> StockQueryInfoForm::tapChip(int index) {
    if (index < 0 || index >= m_info.whseList.size())
        co_return;
    if (m_selection.chipIndex && *m_selection.chipIndex == index) {
        m_selection.chipIndex.reset();
        m_selection.whseName = tt(QStringLiteral("全部仓库"));
        m_selection.whseId = 0;
    } else {
        const StockInfoDataWhseList &w = m_info.whseList[index];
        m_selection.chipIndex = index;
        m_selection.whseName = sqifText(w.whseName);
        m_selection.whseId = w.whseId.value_or(0);
    }
    co_await reloadBoth();
}

QCoro::Task<void> StockQueryInfoForm::tapDistribution() {
    if (!m_selection.chipIndex)
        co_return;
    m_selection.chipIndex.reset();
    m_selection.whseName = tt(QStringLiteral("全部仓库"));
    m_selection.whseId = 0;
    co_await reloadBoth();
}

QCoro::Task<void> StockQueryInfoForm::openStockCell(Json row, QString field) {
    if (field != QLatin1String("price") || !ReportFigures::canViewCost())
        co_return;
    const ScreenWork::Ticket self = work().alive();
    if (m_selection.whseId == 0) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("请先点选库存分布中的一个仓库，再进行成本调整！"));
        co_await DialogHooks::showTips(tips);
        co_return;
    }
    if (m_info.batchState || m_info.expState) {
        TipsRequest tips;
        tips.content = tt(QStringLiteral("开启批次或保质期管理的商品不允许强制调整商品成本，可以做 库存 -> 成本调整单 进行处理"));
        co_await DialogHooks::showTips(tips);
        co_return;
    }
    StockCostTarget target;
    target.goodsId = m_goodsId;
    target.goodsName = sqifText(m_info.goodsName);
    target.whseId = m_selection.whseId;
    target.whseName = m_selection.whseName;
    target.specId = rowWholeNumber(row, "spec_id").value_or(0);
    target.colorId = rowWholeNumber(row, "color_id").value_or(0);
    target.sizeId = rowWholeNumber(row, "size_id").value_or(0);
    target.specName = jsonString(row, "spec_name");
    target.colorName = jsonString(row, "color_name");
    target.sizeName = jsonString(row, "size_name");
    const auto price = row.find("price");
    target.costPrice = Decimal::fromDouble(price != row.end() && price->is_number() ? price->get<double>() : 0);
    // One adjustment at a time: it rewrites the goods' historical costs.
    const auto busy = m_work.once(slot::adjustCost);
    if (!busy)
        co_return;
    const bool saved = (co_await self(StockModel::forceAdjustCostPrice(target))).yes();
    if (!saved)
        co_return;
    if (!co_await self(m_billCtrl->buildGridData(true)))
        co_return;
    co_await m_stockCtrl->buildGridData(true);
}

SqifJson StockQueryInfoForm::historyBills() const {
    SqifJson list = SqifJson::array();
    for (const LatticeRowPtr &r : m_billCtrl->rows()) {
        const SqifJson map = gridRowMap(*r);
        if (rowWholeNumber(map, "bill_id").value_or(0) != 0)
            list.push_back({{"id", rowWholeNumber(map, "bill_id").value_or(0)}, {"typeId", rowWholeNumber(map, "bill_type_id").value_or(0)}});
    }
    return list;
}

void StockQueryInfoForm::openHistoryRow(const Json &row) {
    if (rowWholeNumber(row, "bill_type_id").value_or(0) == 0) {
        Toast::show(tt(QStringLiteral("期初库存是货品资料创建时生成的，无业务单据可查看")));
        return;
    }
    const qint64 billId = rowWholeNumber(row, "bill_id").value_or(0);
    if (billId == 0)
        return;
    BillFormOptions options;
    options.billId = billId;
    options.nextBillList = historyBills();
    FormRoutes::goBillForm(billTypeKept(rowWholeNumber(row, "bill_type_id").value_or(0)), options);
}

#include "moc_stock_query_info_form.cpp"
