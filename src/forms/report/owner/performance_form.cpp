#include "forms/report/owner/performance_form.h"

#include "nav/form_routes.h"
#include "forms/report/customer/cust_report_grid.h"
#include "forms/report/report_grid_tools.h"
#include "model/report/report_figures.h"
#include "pages/report/owner/performance_info_page.h"
#include "pages/report/owner/performance_widgets.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/level_palette.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/chart/ring_chart.h"
#include "widgets/common_widget/wrap_layout.h"
#include "widgets/editor/date_scope_selector.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/report_cost_rule.h"
#include "widgets/grid/lattice_grid/model/lattice_column.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using Json = nlohmann::ordered_json;

namespace {
const char *const kPerfFormTitle = "员工业绩统计";

std::vector<LatticeColumnPtr> perfFormColumns() {
    const FirmFormat &f = firmFormat();
    const auto col = [](const char *key, const char *title, LatticeColumnTypePtr type, double width) {
        return LatticeColumn::create(QString::fromLatin1(key), tt(QString::fromUtf8(title)), std::move(type),
                                     {.width = width, .readOnly = true});
    };
    auto profit = col("profit", "销售利润", custReportNumber(f.decimalTotal), 110);
    ReportCostRule::apply(*profit);
    return {col("name", "员工", LatticeColumnType::text(), 200),
            col("sale_bill_count", "销售笔数", LatticeColumnType::intType(false), 100),
            col("sale_qty", "销售数量", custReportNumber(f.decimalQty), 110),
            col("sale_total", "销售金额", custReportNumber(f.decimalTotal), 110),
            col("back_qty", "退货数量", custReportNumber(f.decimalQty), 110),
            col("back_total", "退货金额", custReportNumber(f.decimalTotal), 110),
            profit};
}

} // namespace

PerformanceForm::PerformanceForm(QWidget *parent)
    : QWidget(parent), m_state(new perfreport::PerformanceListState(this)) {
    setObjectName(QStringLiteral("PerformanceForm"));
    auto *root = new QVBoxLayout(this);
    auto *tools = moduleTitleRow(kModuleId, this);
    m_sortButton = perfSortButton(m_state->sort.title(), [this] { openSortSheet(); }, this);
    tools->addWidget(m_sortButton);
    DateScopeComboParams dp;
    dp.initialType = TimeScopeType::all;
    dp.count = perfreport::kFormPeriods;
    dp.width = 300;
    dp.onChanged = [this](std::optional<QDateTime> s, std::optional<QDateTime> e, TimeScopeType) { setRange(s, e); };
    m_dates = new DateScopeCombo(dp, this);
    m_dates->setObjectName(QStringLiteral("perfDates"));
    tools->addWidget(m_dates);
    m_gridCtrl = new FormGridController(this);
    addExportAndPrint(tools, m_gridCtrl, tt(QString::fromUtf8(kPerfFormTitle)));
    root->addLayout(tools);

    auto *summary = new QHBoxLayout;
    auto *figures = new QVBoxLayout;
    m_count = perfFigure(QStringLiteral("perfCount"), this);
    m_sum = perfFigure(QStringLiteral("perfSum"), this);
    figures->addWidget(m_count);
    figures->addWidget(m_sum);
    summary->addLayout(figures);
    m_ring = perfRing(40, this);
    m_ring->setFixedSize(100, 100);
    summary->addWidget(m_ring);
    m_legend = new QWidget(this);
    m_legend->setObjectName(QStringLiteral("perfLegend"));
    m_legendLayout = new WrapLayout(m_legend, 10, 10);
    summary->addWidget(m_legend, 1);
    root->addLayout(summary);

    FormGridParams gp = numberedGrid(m_gridCtrl, QStringLiteral("performance_form"), 50, false);
    gp.columns = perfFormColumns();
    gp.cellTextStyle = cellText13();
    gp.loadGridData = [this](int page, int, std::optional<QString>, std::optional<bool>) { return loadPage(page); };
    openRowsOnDoubleTap(gp, [this](const nlohmann::ordered_json &row) { openDetail(row); });
    m_grid = new FormGrid(std::move(gp), this);
    root->addWidget(m_grid, 1);
    rebuildSummary();
}

// The grid goes first: while it is torn down it may still call into this form.
PerformanceForm::~PerformanceForm() { delete m_grid; }

QCoro::Task<QList<Json>> PerformanceForm::loadPage(int page) {
    // The report is not paged: later pages bring nothing.
    if (page != 1)
        co_return QList<Json>();
    const ScreenWork::Ticket self = work().alive();
    const bool latest = (co_await self(m_state->load())).yes();
    if (!latest)
        co_return QList<Json>();
    rebuildSummary();
    const bool cost = ReportFigures::canViewCost();
    QList<Json> rows;
    for (const PerformanceData &r : m_state->rows)
        rows << perfreport::gridRow(r, cost);
    co_return rows;
}

void PerformanceForm::rebuildSummary() {
    const perfreport::Summary s =
        perfreport::summarize(m_state->rows, m_state->key(), ReportFigures::canViewCost());
    m_count->setMarkedText(tt(QStringLiteral("统计人数")) + QStringLiteral(" \n┋") + QString::number(s.count) +
                           QStringLiteral("┋"));
    m_sum->setMarkedText(m_state->sort.title() + QStringLiteral("\n┋") + s.sumText + QStringLiteral("┋"));
    m_ring->setValues(s.ring);
    perfSetSortTitle(m_sortButton, m_state->sort.title());
    while (QLayoutItem *it = m_legendLayout->takeAt(0)) {
        if (QWidget *w = it->widget())
            w->deleteLater();
        delete it;
    }
    for (int i = 0; i < s.count; ++i) {
        const QColor colour = QColor::fromRgba(levelColour(i));
        auto *item = new QWidget(m_legend);
        item->setObjectName(QStringLiteral("perfLegendItem"));
        item->setFixedSize(140, 20);
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto *square = new QLabel(item);
        square->setFixedSize(12, 12);
        square->setStyleSheet(QStringLiteral("background:%1").arg(colour.name()));
        row->addWidget(square);
        auto *name = plainLabel(m_state->rows[i].name.value_or(QString()), textStyle(13, colour),
                                QStringLiteral("perfLegendName"));
        name->setParent(item);
        name->setMinimumWidth(10);
        row->addWidget(name, 1);
        auto *share = plainLabel(s.shares.value(i), textStyle(13, colour), QStringLiteral("perfLegendShare"));
        share->setParent(item);
        row->addWidget(share);
        m_legendLayout->addWidget(item);
    }
}

QString PerformanceForm::countText() const { return m_count->plainText(); }
QString PerformanceForm::sumText() const { return m_sum->plainText(); }

QStringList PerformanceForm::legendTexts() const {
    QStringList out;
    for (int i = 0; i < m_legendLayout->count(); ++i) {
        QWidget *item = m_legendLayout->itemAt(i)->widget();
        const auto *name = item ? item->findChild<QLabel *>(QStringLiteral("perfLegendName")) : nullptr;
        const auto *share = item ? item->findChild<QLabel *>(QStringLiteral("perfLegendShare")) : nullptr;
        if (name && share)
            out << name->text() + QLatin1Char(' ') + share->text();
    }
    return out;
}

QCoro::Task<void> PerformanceForm::openSortSheet() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<int> picked =
        co_await self(perfPickSort(m_sortButton, m_state->sort, false));
    if (picked)
        co_await pickSort(*picked);
}

QCoro::Task<void> PerformanceForm::pickSort(int option) {
    m_state->sort.pick(option);
    perfSetSortTitle(m_sortButton, m_state->sort.title());
    co_await m_gridCtrl->buildGridData(true);
}

QCoro::Task<void> PerformanceForm::setRange(std::optional<QDateTime> start, std::optional<QDateTime> end) {
    m_state->start = start;
    m_state->end = end;
    co_await m_gridCtrl->buildGridData(true);
}

QWidget *PerformanceForm::openDetail(const Json &row) {
    auto *page = new PerformanceInfoPage(perfreport::rowRecord(row), m_state->start, m_state->end);
    QPointer<QWidget> opened(page);
    Routes::inst().to(page);
    return opened;
}

#include "moc_performance_form.cpp"
