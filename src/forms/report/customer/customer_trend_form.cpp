#include "forms/report/customer/customer_trend_form.h"
#include "widgets/chart/chart_clear.h"
#include "forms/report/report_grid_tools.h"

#include "forms/report/customer/cust_report_grid.h"
#include "model/report/cust_report_rules.h"
#include "model/report/cust_total_model.h"
#include "model/report/report_rows.h"
#include "util/language.h"
#include "util/level_palette.h"
#include "widgets/chart/ring_chart.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QEasingCurve>
#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
struct CustTrendSeries {
    const char *key;
    const char *legend;
    const char *title;
    QRgb colour; // 0: the theme's primary colour
};
const CustTrendSeries kCustTrendSeries[] = {
    {"new_count", "新客户", "新增客户", 0xFF3BD26B},
    {"new_trade_count", "新增交易", "新增有交易客户", 0xFFEEA300},
    {"trade_count", "活跃客户", "有交易客户", 0xFFFB7135},
    {"Lazy_count", "沉寂客户", "沉寂客户", 0},
};

QColor custTrendColour(const CustTrendSeries &s) { return s.colour ? QColor::fromRgba(s.colour) : WidgetTheme::primary(); }

std::vector<LatticeColumnPtr> custTrendColumns() {
    std::vector<LatticeColumnPtr> cols = {LatticeColumn::create(QStringLiteral("date"), tt(QStringLiteral("日期")),
                                                                LatticeColumnType::text(), {.width = 100, .readOnly = true})};
    const double widths[] = {100, 160, 130, 120};
    int i = 0;
    for (const CustTrendSeries &s : kCustTrendSeries) {
        auto c = LatticeColumn::create(QString::fromLatin1(s.key), tt(QString::fromUtf8(s.title)), custReportNumber(0),
                                       {.width = widths[i++], .readOnly = true});
        c->showTotal = true;
        cols.push_back(c);
    }
    return cols;
}
} // namespace

CustomerTrendForm::CustomerTrendForm(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CustomerTrendForm"));
    auto *root = new QVBoxLayout(this);
    auto *top = moduleTitleRow(kModuleId, this);
    top->addSpacing(30);
    top->addWidget(plainLabel(tt(QStringLiteral("统计维度")) + QStringLiteral("："), textStyle(13)));
    TextTabBarParams tabs;
    tabs.tabs = {tt(QStringLiteral("月")), tt(QStringLiteral("季"))};
    tabs.initialIndex = 0;
    tabs.alignment = MainAxisAlignment::end;
    tabs.onChanged = [this](int index) { setTab(index); };
    m_tabs = new TextTabBar(tabs, this);
    top->addWidget(m_tabs);
    root->addLayout(top);

    auto *chartLine = new QHBoxLayout;
    chartLine->addSpacing(20);
    auto *chartColumn = new QVBoxLayout;
    chartColumn->addWidget(plainLabel(tt(QStringLiteral("客户趋势")), textStyle(13.6, {}, true)));
    m_chart = new QChartView(new QChart(), this);
    m_chart->setObjectName(QStringLiteral("customerTrendChart"));
    m_chart->setFixedHeight(140);
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setVisible(false);
    chartColumn->addWidget(m_chart);
    chartColumn->addStretch(1);
    chartLine->addLayout(chartColumn, 1);
    auto *legend = new QWidget(this);
    legend->setObjectName(QStringLiteral("customerTrendLegend"));
    legend->setFixedWidth(100);
    auto *legendLines = new QVBoxLayout(legend);
    for (const CustTrendSeries &s : kCustTrendSeries)
        legendLines->addWidget(plainLabel(tt(QString::fromUtf8(s.legend)), textStyle(13.6, custTrendColour(s), true)));
    legendLines->addStretch(1);
    chartLine->addWidget(legend);
    chartLine->addSpacing(100);
    m_levelBox = new QWidget(this);
    auto *levelColumn = new QVBoxLayout(m_levelBox);
    m_total = plainLabel(QString(), textStyle(14.2, {}, true), QStringLiteral("customerTotal"));
    levelColumn->addWidget(m_total);
    levelColumn->addSpacing(20);
    m_levelLines = new QVBoxLayout;
    levelColumn->addLayout(m_levelLines);
    levelColumn->addStretch(1);
    m_levelBox->setVisible(false);
    chartLine->addWidget(m_levelBox);
    RingChartParams rp;
    rp.thickness = 10;
    rp.holeRadius = 45;
    rp.gap = 3;
    m_ring = new RingChart(rp, this);
    m_ring->setFixedSize(200, 200);
    m_ring->setVisible(false);
    chartLine->addWidget(m_ring);
    root->addLayout(chartLine);

    m_gridCtrl = new FormGridController(this);
    FormGridParams gp = numberedGrid(m_gridCtrl, QStringLiteral("customer_trend_form"), custreport::kTrendGridPageSize);
    gp.columns = custTrendColumns();
    gp.cellTextStyle = cellText13();
    gp.loadGridData = [this](int page, int, std::optional<QString>, std::optional<bool>) { return loadPage(page); };
    auto *grid = new FormGrid(std::move(gp), this);
    root->addWidget(grid, 1);
    root->setStretch(2, 1);
    grid->setContentsMargins(10, 10, 10, 10);
}

CustomerTrendForm::~CustomerTrendForm() = default;

void CustomerTrendForm::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (m_started)
        return;
    m_started = true;
    loadData();
}

QCoro::Task<void> CustomerTrendForm::loadData() {
    const ScreenWork::Ticket self = work().alive();
    std::optional<QList<CustomerLevelCountData>> levels = co_await self(CustTotalModel::levelCount());
    if (!levels)
        co_return;
    m_levels = std::move(*levels);
    m_maxLevel = custreport::formMaxLevel(m_levels);
    rebuildLevels();
}

QCoro::Task<void> CustomerTrendForm::setTab(int index) {
    m_dateType = index == 0 ? QStringLiteral("month") : QStringLiteral("quarter");
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<QList<nlohmann::ordered_json>> CustomerTrendForm::loadPage(int page) {
    // The whole list comes with page 1.
    if (page > 1)
        co_return QList<nlohmann::ordered_json>();
    const ScreenWork::Ticket self = work().latest(slot::page);
    std::optional<QList<CustomerTrendData>> trend = co_await self(CustTotalModel::trendList(m_dateType));
    // Only the latest tab's answer is shown.
    if (!trend)
        co_return QList<nlohmann::ordered_json>();
    m_trend = std::move(*trend);
    rebuildChart();
    rebuildLevels();
    co_return ReportRows::rows(m_trend);
}

void CustomerTrendForm::rebuildChart() {
    QChart *chart = m_chart->chart();
    clearChart(chart);
    m_bars = nullptr;
    m_chart->setVisible(!m_trend.isEmpty());
    if (m_trend.isEmpty())
        return;
    m_bars = new QBarSeries();
    double top = 0;
    for (const CustTrendSeries &s : kCustTrendSeries) {
        auto *set = new QBarSet(tt(QString::fromUtf8(s.legend)));
        set->setColor(custTrendColour(s));
        set->setBorderColor(custTrendColour(s));
        for (const CustomerTrendData &d : m_trend) {
            const double v = custreport::trendValue(d, QString::fromLatin1(s.key));
            set->append(v);
            top = std::max(top, v);
        }
        m_bars->append(set);
    }
    m_bars->setBarWidth(0.8);
    connect(m_bars, &QBarSeries::hovered, this, [this](bool on, int index, QBarSet *) {
        if (on)
            QToolTip::showText(QCursor::pos(), tooltipOf(index), m_chart);
        else
            QToolTip::hideText();
    });
    chart->addSeries(m_bars);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::SeriesAnimations);
    chart->setAnimationDuration(150);
    chart->setAnimationEasingCurve(QEasingCurve::Linear);
    QFont axisFont = font();
    axisFont.setPixelSize(11);
    auto *x = new QBarCategoryAxis();
    for (const CustomerTrendData &d : m_trend)
        x->append(d.date);
    x->setLabelsFont(axisFont);
    x->setGridLineVisible(false);
    x->setLinePen(QPen(QColor(0xBB, 0xBB, 0xBB), 1));
    auto *y = new QValueAxis();
    y->setRange(0, top > 0 ? top : 1);
    y->setLabelFormat(QStringLiteral("%g"));
    y->setLabelsFont(axisFont);
    y->setGridLineVisible(false);
    y->setLinePen(QPen(QColor(0xBB, 0xBB, 0xBB), 1));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    m_bars->attachAxis(x);
    m_bars->attachAxis(y);
}

QString CustomerTrendForm::tooltipOf(int index) const {
    return index >= 0 && index < m_trend.size() ? custreport::formTooltip(m_trend[index]) : QString();
}

QString CustomerTrendForm::totalText() const {
    if (m_trend.isEmpty())
        return QString();
    return ttArgs(QStringLiteral("客户总数 %s 家"), {custreport::wholeText(m_trend.last().allCount)});
}

QStringList CustomerTrendForm::levelTexts() const {
    QStringList out;
    if (m_trend.isEmpty())
        return out;
    for (const CustomerLevelCountData &l : m_levels)
        out << l.levelName.value_or(QString()) + QStringLiteral("：") + QString::number(l.count.value_or(0));
    return out;
}

void CustomerTrendForm::rebuildLevels() {
    while (QLayoutItem *it = m_levelLines->takeAt(0)) {
        if (QWidget *w = it->widget())
            w->deleteLater();
        delete it;
    }
    m_levelBox->setVisible(!m_trend.isEmpty());
    m_total->setText(totalText());
    const QStringList lines = levelTexts();
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_levelLines->addWidget(plainLabel(lines[i], textStyle(12, QColor::fromRgba(levelColour(i)))));
    m_ring->setVisible(m_maxLevel.has_value());
    QList<double> values;
    for (const CustomerLevelCountData &l : m_levels)
        values << double(l.count.value_or(0));
    m_ring->setValues(values);
    if (m_maxLevel && !m_trend.isEmpty())
        m_ring->setCentreText(custreport::centreText(m_levels, m_maxLevel, m_trend.last().allCount),
                              QColor::fromRgba(levelColour(*m_maxLevel)));
    else
        m_ring->setCentreText(QString());
}

#include "moc_customer_trend_form.cpp"
