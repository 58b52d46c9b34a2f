#include "pages/report/sale_trend/sale_trend_page.h"
#include "pages/report/report_body_parts.h"
#include "widgets/chart/chart_clear.h"

#include "nav/form_routes.h"
#include "pages/report/finance/finance_cells.h"
#include "model/report/finance_model.h"
#include "pages/report/sale_trend/sale_trend_detail_page.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "widgets/state_page/list_page_state.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/widget_theme.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
// A label that reports a click.
class TrendTapLabel : public QLabel {
public:
    TrendTapLabel(const QString &text, std::function<void()> onTap) : QLabel(text), m_onTap(std::move(onTap)) {
        setTextFormat(Qt::PlainText);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
        QLabel::mouseReleaseEvent(e);
    }

private:
    std::function<void()> m_onTap;
};
} // namespace

SaleTrendPage::SaleTrendPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SaleTrendPage"));
    QVBoxLayout *root = reportbody::titledColumn(this, tt(QStringLiteral("销售回款趋势")));
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *col = new QVBoxLayout(content);
    col->addWidget(plainLabel(tt(QStringLiteral("趋势分析")), textStyle(15, {}, true)));
    auto *card = new QWidget(content);
    auto *cardCol = new QVBoxLayout(card);
    auto *sums = new QHBoxLayout();
    m_sales = plainLabel(QString(), textStyle(13), QStringLiteral("salesSum"));
    m_receipts = plainLabel(QString(), textStyle(13), QStringLiteral("receiptsSum"));
    sums->addWidget(m_sales);
    sums->addWidget(m_receipts);
    cardCol->addLayout(sums);
    m_chart = new QChartView(new QChart(), card);
    m_chart->setObjectName(QStringLiteral("trendChart"));
    m_chart->setFixedHeight(200);
    m_chart->setVisible(false);
    cardCol->addWidget(m_chart);
    col->addWidget(card);
    auto *switchRow = new QHBoxLayout();
    switchRow->addWidget(plainLabel(tt(QStringLiteral("明细数据")), textStyle(15, {}, true)));
    switchRow->addStretch();
    TextTabBarParams tabs;
    tabs.tabs = {tt(QStringLiteral("日期")), tt(QStringLiteral("月"))};
    tabs.initialIndex = 0;
    tabs.onChanged = [this](int i) { loadSaleData(i == 0 ? QStringLiteral("day") : QStringLiteral("month")); };
    auto *tabBar = new TextTabBar(tabs, content);
    tabBar->setObjectName(QStringLiteral("trendTabs"));
    switchRow->addWidget(tabBar);
    col->addLayout(switchRow);
    auto *rows = new QWidget(content);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    col->addWidget(rows);
    m_footerSlot = new QWidget(content);
    new QVBoxLayout(m_footerSlot);
    m_footerSlot->layout()->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_footerSlot);
    col->addStretch();
    m_scroll->setWidget(content);
    root->addWidget(m_scroll, 1);

    auto *gestures = new ScrollGestures(m_scroll);
    gestures->setParent(this);
    gestures->onPullDown = [this] { loadSaleData(m_pager.dateType, true); };
    gestures->onScrollEndAttempt = [this] { loadSaleData(m_pager.dateType, false); };
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        if (v > 0 && v >= m_scroll->verticalScrollBar()->maximum())
            loadSaleData(m_pager.dateType, false);
    });
    redraw();
    const ScreenWork::Ticket self = work().alive();
    QTimer::singleShot(0, this, [self, this] {
        if (self)
            this->loadSaleData(QStringLiteral("day"));
    });
}

QString SaleTrendPage::salesText() const {
    return tt(QStringLiteral("累计销售")) + QLatin1Char('\n') + roundToTotal(m_pager.salesSum.toDouble());
}

QString SaleTrendPage::receiptsText() const {
    return tt(QStringLiteral("累计回款")) + QLatin1Char('\n') + roundToTotal(m_pager.receiptsSum.toDouble());
}

QWidget *SaleTrendPage::footer() const {
    return m_footerSlot->layout()->count() ? m_footerSlot->layout()->itemAt(0)->widget() : nullptr;
}

QCoro::Task<void> SaleTrendPage::loadSaleData(QString dateType, bool rebuild) {
    // A tab change or a pull down replaces a running load; its answer is dropped.
    const auto load = m_pager.begin(dateType, rebuild);
    if (!load)
        co_return;
    const ScreenWork::Ticket self = work().alive();
    if (rebuild)
        redraw();
    const int page = m_pager.page, size = m_pager.pageSize;
    const std::optional<QDateTime> none;
    const std::optional<QList<SaleTrendData>> rows =
        co_await self(FinanceModel::getSaleTrend(dateType, page, size, none, none));
    if (!rows || !m_pager.take(*load, *rows))
        co_return;
    redraw();
}

void SaleTrendPage::redraw() {
    m_sales->setText(salesText());
    m_receipts->setText(receiptsText());
    while (QLayoutItem *it = m_rows->takeAt(0)) {
        if (it->widget())
            it->widget()->deleteLater();
        delete it;
    }
    for (const SaleTrendData &r : m_pager.list) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("trendLine"));
        auto *h = new QHBoxLayout(line);
        h->addWidget(plainLabel(r.date.value_or(QString()), textStyle(14, {}, true)), 1);
        const SaleTrendData row = r;
        auto *sale = new TrendTapLabel(roundToTotal(r.saleTotal) + QLatin1Char('\n') + tt(QStringLiteral("销售金额")),
                                       [this, row] { openDetail(row, QStringLiteral("S")); });
        sale->setObjectName(QStringLiteral("lineSales"));
        auto *cash = new TrendTapLabel(roundToTotal(r.cashMoney) + QLatin1Char('\n') + tt(QStringLiteral("回款金额")),
                                       [this, row] { openDetail(row, QStringLiteral("P")); });
        cash->setObjectName(QStringLiteral("lineReceipts"));
        h->addWidget(sale, 1);
        h->addWidget(cash, 1);
        m_rows->addWidget(line);
    }
    if (QWidget *old = footer())
        old->deleteLater();
    delete m_footerSlot->layout()->takeAt(0);
    ListFooterParams fp;
    fp.finished = m_pager.finished;
    fp.loading = m_pager.loading && !m_pager.finished;
    fp.total = m_pager.list.size();
    m_footerSlot->layout()->addWidget(new ListFooter(fp));
    redrawChart();
}

void SaleTrendPage::redrawChart() {
    QChart *chart = m_chart->chart();
    clearChart(chart);
    m_chart->setVisible(!m_pager.salesPoints.isEmpty());
    if (m_pager.salesPoints.isEmpty())
        return;
    auto *sales = new QLineSeries();
    sales->append(m_pager.salesPoints);
    QPen salesPen(WidgetTheme::primary(), 2);
    salesPen.setCapStyle(Qt::RoundCap);
    sales->setPen(salesPen);
    auto *receipts = new QLineSeries();
    receipts->append(m_pager.receiptsPoints);
    receipts->setPen(QPen(financecells::positiveAmount(), 2));
    chart->addSeries(sales);
    chart->addSeries(receipts);
    chart->legend()->hide();
    auto *x = new QCategoryAxis();
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const qsizetype n = m_pager.list.size();
    // Index 0 is the oldest loaded period, the list's last entry.
    for (qsizetype i = 0; i < n; ++i)
        x->append(financerules::trendLabel(m_pager.dateType, m_pager.list[n - 1 - i].date.value_or(QString()), true),
                  double(i));
    x->setRange(0, double(qMax<qsizetype>(1, n - 1)));
    x->setLinePen(QPen(QColor(Qt::darkGray)));
    auto *y = new QValueAxis();
    y->setLinePen(QPen(QColor(Qt::lightGray)));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QLineSeries *s : {sales, receipts}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    y->applyNiceNumbers();
}

std::optional<SaleTrendPage::DetailRequest> SaleTrendPage::detailRequest(const SaleTrendData &row,
                                                                          const QString &kind) const {
    const auto period = financerules::trendPeriod(m_pager.dateType, row.date.value_or(QString()));
    if (!period)
        return std::nullopt;
    DetailRequest r;
    r.start = period->first;
    r.end = period->second;
    r.kind = kind;
    r.amount = kind == QLatin1String("S") ? row.saleTotal : row.cashMoney;
    return r;
}

void SaleTrendPage::openDetail(const SaleTrendData &row, const QString &kind) {
    const auto r = detailRequest(row, kind);
    if (r)
        Routes::inst().to(new SaleTrendDetailPage(r->start, r->end, r->kind, r->amount));
}

#include "moc_sale_trend_page.cpp"
