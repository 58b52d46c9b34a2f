#include "pages/report/customer/customer_trend_page.h"
#include "widgets/chart/chart_clear.h"

#include "nav/form_routes.h"
#include "model/report/cust_report_rules.h"
#include "model/report/cust_total_model.h"
#include "pages/report/customer/customer_trend_detail_page.h"
#include "pages/report/report_body_parts.h"
#include "util/language.h"
#include "util/level_palette.h"
#include "util/pub_function.h"
#include "widgets/chart/ring_chart.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/tab_bar/text_tab_bar.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/widget_theme.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedBarSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {
const QColor kTrendPageGreen = QColor::fromRgba(0xFF3BD26B);
const QColor kTrendPageOrange = QColor::fromRgba(0xFFFB7135);

QWidget *trendPageCard(const QString &title, QLayout *body, QWidget *parent) {
    auto *card = new QWidget(parent);
    card->setAutoFillBackground(true);
    QPalette p = card->palette();
    p.setColor(QPalette::Window, WidgetTheme::card());
    card->setPalette(p);
    auto *col = new QVBoxLayout(card);
    if (!title.isEmpty())
        col->addWidget(plainLabel(title, textStyle(13, {}, true)));
    col->addLayout(body);
    return card;
}

} // namespace

CustomerTrendPage::CustomerTrendPage(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CustomerTrendPage"));
    QVBoxLayout *root = reportbody::titledColumn(this, tt(QStringLiteral("客户趋势分析")));
    auto *head = new QHBoxLayout;
    head->setContentsMargins(10, 0, 10, 0);
    SuperRichTextParams hp;
    hp.style = textStyle(13);
    m_header = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(14.2, kTrendPageOrange, true))}, QString(),
                                 hp, this);
    m_header->setObjectName(QStringLiteral("trendHeader"));
    head->addWidget(m_header, 1);
    TextTabBarParams tabs;
    tabs.tabs = {tt(QStringLiteral("月")), tt(QStringLiteral("季"))};
    tabs.onChanged = [this](int index) { setTab(index); };
    m_tabs = new TextTabBar(tabs, this);
    head->addWidget(m_tabs);
    root->addLayout(head);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);

    auto *levelBody = new QHBoxLayout;
    m_levelLines = new QVBoxLayout;
    levelBody->addLayout(m_levelLines, 3);
    RingChartParams rp;
    rp.thickness = 10;
    rp.holeRadius = 45;
    rp.gap = 3;
    m_ring = new RingChart(rp, content);
    m_ring->setFixedHeight(130);
    levelBody->addWidget(m_ring, 2);
    auto *levelColumn = new QVBoxLayout;
    levelColumn->addWidget(plainLabel(tt(QStringLiteral("客户报价类型分布")), textStyle(13, {}, true)));
    levelColumn->addLayout(levelBody);
    column->addWidget(trendPageCard(QString(), levelColumn, content));

    auto *trendBody = new QVBoxLayout;
    m_chart = new QChartView(new QChart(), content);
    m_chart->setObjectName(QStringLiteral("customerTrendBars"));
    m_chart->setFixedHeight(140);
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setVisible(false);
    trendBody->addWidget(m_chart);
    column->addWidget(trendPageCard(tt(QStringLiteral("客户趋势")), trendBody, content));

    m_tableGrid = new QGridLayout;
    column->addWidget(trendPageCard(QString(), m_tableGrid, content));
    column->addStretch(1);
    scroll->setWidget(content);
    root->addWidget(scroll, 1);
    rebuild();
    // The first loads start when the page is first shown.
    reportbody::startOnFirstShow(this, [this] { loadData(); });
}

CustomerTrendPage::~CustomerTrendPage() = default;

QCoro::Task<void> CustomerTrendPage::loadData() {
    const ScreenWork::Ticket self = work().latest(slot::trend);
    std::optional<QList<CustomerTrendData>> trend = co_await self(CustTotalModel::trendList(m_dateType));
    // A later switch has asked again: its answers stand.
    if (!trend)
        co_return;
    m_trend = std::move(*trend);
    if (!m_trend.isEmpty()) {
        m_current = m_trend.last();
        m_chartTop = m_current.allCount;
    }
    m_table = QList<CustomerTrendData>(m_trend.rbegin(), m_trend.rend());
    std::optional<QList<CustomerLevelCountData>> levels = co_await self(CustTotalModel::levelCount());
    if (!levels)
        co_return;
    m_levels = std::move(*levels);
    m_maxLevel = custreport::pageMaxLevel(m_levels, m_maxLevel);
    rebuild();
}

QCoro::Task<void> CustomerTrendPage::setTab(int index) {
    m_dateType = index == 0 ? QStringLiteral("month") : QStringLiteral("quarter");
    co_await loadData();
}

QString CustomerTrendPage::headerText() const {
    return tt(QStringLiteral("客户总数")) + QStringLiteral(" ┋") + custreport::wholeText(m_current.allCount) +
           QStringLiteral("┋") + tt(QStringLiteral("家"));
}

QStringList CustomerTrendPage::levelTexts() const {
    QStringList out;
    for (const CustomerLevelCountData &l : m_levels)
        out << l.levelName.value_or(QString()) + QStringLiteral("：") + QString::number(l.count.value_or(0)) +
                   tt(QStringLiteral("家"));
    return out;
}

QWidget *CustomerTrendPage::openCount(const CustomerTrendData &period, const QString &kind) {
    auto *page = new CustomerTrendDetailPage(m_dateType, period.date, kind);
    QPointer<QWidget> opened(page);
    Routes::inst().to(page);
    return opened;
}

void CustomerTrendPage::rebuild() {
    m_header->setMarkedText(headerText());
    reportbody::clearLayout(m_levelLines);
    const QStringList lines = levelTexts();
    for (qsizetype i = 0; i < lines.size(); ++i)
        m_levelLines->addWidget(plainLabel(lines[i], textStyle(12, QColor::fromRgba(levelColour(i)))));
    m_levelLines->addStretch(1);
    QList<double> values;
    for (const CustomerLevelCountData &l : m_levels)
        values << double(l.count.value_or(0));
    m_ring->setValues(values);
    if (m_levels.isEmpty())
        m_ring->setCentreText(QString());
    else
        m_ring->setCentreText(custreport::centreText(m_levels, m_maxLevel, m_current.allCount),
                              QColor::fromRgba(levelColour(m_maxLevel)));
    rebuildChart();

    reportbody::clearLayout(m_tableGrid);
    m_countButtons.clear();
    const QStringList titles = {QString(), tt(QStringLiteral("新增")), tt(QStringLiteral("活跃")), tt(QStringLiteral("沉寂"))};
    for (int c = 0; c < titles.size(); ++c) {
        auto *h = plainLabel(titles[c], textStyle(12, WidgetTheme::grey()));
        h->setAlignment(Qt::AlignCenter);
        m_tableGrid->addWidget(h, 0, c);
    }
    const QList<std::pair<QString, QColor>> kinds = {
        {QStringLiteral("new"), kTrendPageGreen}, {QStringLiteral("active"), kTrendPageOrange},
        {QStringLiteral("lazy"), WidgetTheme::primary()}};
    for (qsizetype r = 0; r < m_table.size(); ++r) {
        const CustomerTrendData period = m_table[r];
        m_tableGrid->addWidget(plainLabel(period.date, textStyle(13)), int(r + 1), 0);
        const double counts[] = {period.newCount, period.tradeCount, period.lazyCount};
        for (int c = 0; c < 3; ++c) {
            auto *b = new QPushButton(numToStr(counts[c]));
            b->setFlat(true);
            b->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: 13px;").arg(kinds[c].second.name()));
            const QString kind = kinds[c].first;
            connect(b, &QPushButton::clicked, this, [this, period, kind] { openCount(period, kind); });
            m_tableGrid->addWidget(b, int(r + 1), c + 1);
            m_countButtons.append(b);
        }
    }
}

void CustomerTrendPage::rebuildChart() {
    QChart *chart = m_chart->chart();
    clearChart(chart);
    m_bars = nullptr;
    m_chart->setVisible(!m_trend.isEmpty());
    if (m_trend.isEmpty())
        return;
    m_bars = new QStackedBarSeries();
    auto *lazy = new QBarSet(tt(QStringLiteral("沉寂")));
    lazy->setColor(WidgetTheme::primary());
    auto *trade = new QBarSet(tt(QStringLiteral("活跃")));
    trade->setColor(kTrendPageOrange);
    auto *rest = new QBarSet(tt(QStringLiteral("新增")));
    rest->setColor(kTrendPageGreen);
    for (const CustomerTrendData &d : m_trend) {
        const custreport::StackSegments s = custreport::stackSegments(d);
        lazy->append(s.lazyTop);
        trade->append(s.tradeTop - s.lazyTop);
        rest->append(std::max(0.0, s.allTop - s.tradeTop));
    }
    for (QBarSet *set : {lazy, trade, rest}) {
        set->setBorderColor(set->color());
        m_bars->append(set);
    }
    m_bars->setBarWidth(0.8);
    connect(m_bars, &QStackedBarSeries::hovered, this, [this](bool on, int index, QBarSet *) {
        if (on && index >= 0 && index < m_trend.size())
            QToolTip::showText(QCursor::pos(), custreport::pageTooltip(m_trend[index]), m_chart);
        else
            QToolTip::hideText();
    });
    chart->addSeries(m_bars);
    chart->legend()->hide();
    auto *x = new QBarCategoryAxis();
    for (const CustomerTrendData &d : m_trend)
        x->append(d.date);
    x->setLabelsVisible(false);
    x->setGridLineVisible(false);
    x->setLinePen(QPen(QColor::fromRgba(0xFF353535), 1));
    auto *y = new QValueAxis();
    y->setRange(0, m_chartTop.value_or(1) > 0 ? m_chartTop.value_or(1) : 1);
    y->setLabelsVisible(false);
    y->setGridLineVisible(false);
    y->setLinePen(QPen(QColor::fromRgba(0xFFBBBBBB), 1));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    m_bars->attachAxis(x);
    m_bars->attachAxis(y);
}

#include "moc_customer_trend_page.cpp"
