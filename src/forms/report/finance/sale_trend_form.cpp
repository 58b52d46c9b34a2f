#include "forms/report/finance/sale_trend_form.h"
#include "widgets/chart/chart_clear.h"
#include "forms/report/report_grid_tools.h"

#include "nav/form_routes.h"
#include "model/report/finance_model.h"
#include "model/report/finance_report_rules.h"
#include "model/report/report_figures.h"
#include "model/report/report_rows.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "util/time_utils.h"
#include "util/pub_function.h"
#include "widgets/chart/amount_axis.h"
#include "widgets/chart/trend_chart_view.h"
#include "widgets/editor/date_selector.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <algorithm>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QVBoxLayout>

namespace {
constexpr int kTrendFormPageSize = 20;
constexpr qint64 kTrendFormYearSeconds = 31536000;
const QColor kTrendReceiptsColour(0xEE, 0xA3, 0x00);

QString trendMoneyText(const nlohmann::ordered_json &sums, const char *key) {
    if (sums.empty())
        return firmFormat().currency;
    return ReportFigures::currencyText(ReportFigures::sumValue(sums, key));
}
} // namespace

SaleTrendForm::SaleTrendForm(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SaleTrendForm"));
    m_end = TimeUtils::now();
    m_start = m_end.addSecs(-kTrendFormYearSeconds);
    auto *root = new QVBoxLayout(this);
    auto *head = moduleTitleRow(310, this, 0);
    // Always shown, so the period can be changed after an empty answer.
    m_periodRow = new QWidget(this);
    m_periodRow->setObjectName(QStringLiteral("trendPeriodRow"));
    auto *period = new QHBoxLayout(m_periodRow);
    period->setContentsMargins(0, 0, 0, 0);
    period->addWidget(new QLabel(tt(QStringLiteral("统计时段")), m_periodRow));
    DateSelectorParams from;
    from.date = m_start;
    from.onChanged = [this](const QDateTime &d) { setPeriod(d, m_end); };
    period->addWidget(new DateSelector(from, m_periodRow));
    period->addWidget(new QLabel(QStringLiteral(" ~ "), m_periodRow));
    DateSelectorParams to;
    to.date = m_end;
    to.onChanged = [this](const QDateTime &d) { setPeriod(m_start, d); };
    period->addWidget(new DateSelector(to, m_periodRow));
    head->addWidget(m_periodRow);
    m_salesLabel = new QLabel(this);
    m_salesLabel->setObjectName(QStringLiteral("salesTotal"));
    m_receiptsLabel = new QLabel(this);
    m_receiptsLabel->setObjectName(QStringLiteral("receiptsTotal"));
    head->addWidget(m_salesLabel);
    head->addWidget(m_receiptsLabel);
    head->addStretch();
    head->addWidget(new QLabel(tt(QStringLiteral("统计维度")) + QStringLiteral("："), this));
    TextTabBarParams tabs;
    tabs.tabs = {tt(QStringLiteral("日")), tt(QStringLiteral("月"))};
    tabs.initialIndex = 0;
    tabs.onChanged = [this](int i) { setDateType(i == 0 ? QStringLiteral("day") : QStringLiteral("month")); };
    head->addWidget(new TextTabBar(tabs, this));
    root->addLayout(head);

    m_chart = new TrendChartView(this);
    m_chart->setObjectName(QStringLiteral("trendChart"));
    m_chart->setShadowColor(WidgetTheme::shadow());
    m_chart->valueText = [](double v) { return roundToTotal(v); };
    m_chart->setFixedHeight(200);
    m_chart->setVisible(false);
    root->addWidget(m_chart);

    m_gridCtrl = new FormGridController(this);
    FormGridParams p = numberedGrid(m_gridCtrl, QStringLiteral("sale_trend_form"), kTrendFormPageSize);
    using LCT = LatticeColumnType;
    LCT::DoubleOptions money;
    money.decimalPoint = firmFormat().decimalTotal.value_or(2);
    auto sale = LatticeColumn::create(QStringLiteral("sale_total"), QStringLiteral("销售金额"), LCT::doubleType(money),
                                      {.width = 80});
    sale->showTotal = true;
    auto cash = LatticeColumn::create(QStringLiteral("cash_money"), QStringLiteral("回款金额"), LCT::doubleType(money),
                                      {.width = 80});
    cash->showTotal = true;
    p.columns = {LatticeColumn::create(QStringLiteral("date"), QStringLiteral("业务日期"), LCT::text(), {.width = 100}),
                 sale, cash};
    p.loadGridData = [this](int page, int size, std::optional<QString>,
                            std::optional<bool>) -> QCoro::Task<QList<nlohmann::ordered_json>> {
        // Page 1 starts a list; its later pages belong to it and go stale with it.
        if (page == 1)
            m_list = work().latest(slot::list);
        const ScreenWork::Ticket list = m_list;
        const std::optional<QList<SaleTrendData>> rows =
            co_await list(FinanceModel::getSaleTrend(m_dateType, page, size, m_start, m_end));
        // A newer period or tab was asked for since: this answer shows nothing.
        if (!rows)
            co_return QList<nlohmann::ordered_json>();
        refreshTrendLine(*rows, page == 1);
        co_return ReportRows::rows(*rows);
    };
    p.beforeReload = [this]() -> QCoro::Task<void> {
        const ScreenWork::Ticket self = work().alive();
        const QDateTime start = m_start, end = m_end;
        // Named, not temporaries of the co_await (GCC 12 destroys those captures twice).
        std::function<QCoro::Task<nlohmann::ordered_json>()> load = [start, end] {
            return FinanceModel::getSaleTrendSum(start, end);
        };
        std::function<void(const nlohmann::ordered_json &)> apply = [self, this](const nlohmann::ordered_json &sums) {
            if (!self)
                return;
            this->m_sums = sums;
            this->redrawTotals();
        };
        co_await m_gridCtrl->loadSums(std::move(load), std::move(apply));
    };
    p.onColumnTotalCallback = [this](const LatticeColumn &c) {
        return ReportFigures::sumValue(m_sums, c.field.toUtf8().constData()).toDouble();
    };
    p.onOpenRow = [this](const LatticeRowPtr &row, int, LatticeColumn *column) {
        if (!row || !column)
            return;
        if (const auto r = detailRequest(gridRowMap(*row), column->field))
            Routes::inst().to(new SaleTrendDetailPage(r->start, r->end, r->kind, r->amount));
    };
    root->addWidget(new FormGrid(std::move(p), this), 1);
    redrawTotals();
}

QString SaleTrendForm::salesText() const { return tt(QStringLiteral("累计销售")) + QLatin1Char('\n') + trendMoneyText(m_sums, "sale_total"); }
QString SaleTrendForm::receiptsText() const {
    return tt(QStringLiteral("累计回款")) + QLatin1Char('\n') + trendMoneyText(m_sums, "cash_money");
}

void SaleTrendForm::redrawTotals() {
    m_salesLabel->setText(salesText());
    m_receiptsLabel->setText(receiptsText());
}

QCoro::Task<void> SaleTrendForm::setDateType(QString type) {
    m_dateType = type;
    m_trend.clear();
    work().drop(slot::list); // the grid runs the new list after the one on its way
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> SaleTrendForm::setPeriod(QDateTime start, QDateTime end) {
    m_start = start;
    m_end = end;
    m_trend.clear();
    work().drop(slot::list);
    co_await m_gridCtrl->buildGridData(true);
}

void SaleTrendForm::refreshTrendLine(const QList<SaleTrendData> &page, bool reset) {
    financerules::mergeTrendPage(m_trend, page, reset);
    financerules::trendPoints(m_trend, m_sales, m_receipts);
    redrawChart();
}

void SaleTrendForm::redrawChart() {
    QChart *chart = m_chart->chart();
    m_chart->clearTouch();
    clearChart(chart);
    m_chart->setVisible(!m_sales.isEmpty());
    if (m_sales.isEmpty())
        return;
    auto *sales = new QLineSeries();
    sales->append(m_sales);
    sales->setPen(QPen(palette().color(QPalette::Highlight), 2));
    auto *receipts = new QLineSeries();
    receipts->append(m_receipts);
    receipts->setPen(QPen(kTrendReceiptsColour, 2));
    chart->addSeries(sales);
    chart->addSeries(receipts);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);
    auto *x = new QCategoryAxis();
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (qsizetype i = 0; i < m_trend.size(); ++i)
        x->append(financerules::trendLabel(m_dateType, m_trend[i].date.value_or(QString()), false), double(i));
    x->setRange(0, double(qMax<qsizetype>(1, m_trend.size() - 1)));
    x->setGridLineVisible(false);
    double top = 0;
    for (const QPointF &pt : m_sales + m_receipts)
        top = qMax(top, pt.y());
    QCategoryAxis *y = amountAxis(0, top > 0 ? top : 1, [](double v) { return ReportFigures::moneyText(v); });
    y->setGridLineVisible(false);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QLineSeries *s : {sales, receipts}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

std::optional<SaleTrendForm::DetailRequest> SaleTrendForm::detailRequest(const nlohmann::ordered_json &row,
                                                                          const QString &column) const {
    if (column != QLatin1String("sale_total") && column != QLatin1String("cash_money"))
        return std::nullopt;
    const auto date = row.find("date");
    const QString text = date != row.end() && date->is_string() ? QString::fromStdString(date->get<std::string>()) : QString();
    const auto period = financerules::trendPeriod(m_dateType, text);
    if (!period)
        return std::nullopt;
    // The first and last rows hold only the part of their day or month inside the form's
    // period: the detail lists that part, so its lines add up to the figure clicked.
    DetailRequest r;
    r.start = std::max(period->first, m_start);
    r.end = std::min(period->second, m_end);
    r.kind = column == QLatin1String("cash_money") ? QStringLiteral("P") : QStringLiteral("S");
    const auto v = row.find(column.toStdString());
    r.amount = v != row.end() && v->is_number() ? v->get<double>() : 0;
    return r;
}

#include "moc_sale_trend_form.cpp"
