#include "pages/report/owner/performance_page.h"

#include "nav/form_routes.h"
#include "model/report/report_figures.h"
#include "pages/report/owner/performance_info_page.h"
#include "pages/report/owner/performance_widgets.h"
#include "pages/report/report_body_parts.h"
#include "util/language.h"
#include "util/level_palette.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/chart/ring_chart.h"
#include "widgets/editor/date_scope_page_selector.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/tab_bar/scroll_page_bar.h"
#include "widgets/tab_bar/swipe_page_view.h"
#include "widgets/text/super_rich_text.h"
#include "widgets/tovana/module_icon.h"
#include "widgets/widget_theme.h"
#include "widgets/list/selector_pieces.h"
#include "widgets/common_widget/tap_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

PerformancePage::PerformancePage(QWidget *parent)
    : QWidget(parent), m_state(new perfreport::PerformanceListState(this)) {
    setObjectName(QStringLiteral("PerformancePage"));
    // The first request covers the last 30 days, though the selector starts on all time.
    m_state->end = TimeUtils::now();
    m_state->start = m_state->end->addSecs(-30 * 24 * 3600);
    m_periods = TimePeriodList(perfreport::kPagePeriods);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    PageAppBarParams ap;
    ap.title = reportbody::moduleTitle(plainLabel(tt(QStringLiteral("员工业绩")), textStyle(16, {}, true)),
                                       perfreport::kModuleId, this);
    root->addWidget(new PageAppBar(ap, this));

    auto *head = new QWidget(this);
    head->setFixedHeight(60);
    auto *headRow = new QHBoxLayout(head);
    m_sortButton = perfSortButton(m_state->sort.title(), [this] { openSortSheet(); }, head);
    headRow->addWidget(m_sortButton);
    m_pages = new PageController(0, this);
    DateScopePageSelectorParams sp;
    sp.pageController = m_pages;
    sp.start = m_state->start;
    sp.end = m_state->end;
    sp.initialType = TimeScopeType::all;
    sp.periods = &m_periods;
    sp.count = perfreport::kPagePeriods;
    sp.alignment = Qt::AlignRight;
    sp.onChanged = [this](const TimePeriodList &periods, int index, TimeScopeType type) {
        changePeriod(periods, index, type);
    };
    m_selector = new DateScopePageSelector(sp, head);
    headRow->addWidget(m_selector, 1);
    root->addWidget(head);

    auto *summary = new QWidget(this);
    auto *sumRow = new QHBoxLayout(summary);
    auto *figures = new QVBoxLayout;
    m_count = perfFigure(QStringLiteral("perfCount"), summary);
    m_sum = perfFigure(QStringLiteral("perfSum"), summary);
    figures->addWidget(m_count);
    figures->addWidget(m_sum);
    sumRow->addLayout(figures, 1);
    m_ring = perfRing(40, summary);
    m_ring->setFixedHeight(100);
    sumRow->addWidget(m_ring, 1);
    root->addWidget(summary);

    // Every page lists the rows of the period being shown; the selector and the view share the controller.
    m_view = new SwipePageView(m_pages, int(m_periods.size()), [this](int) { return buildCards(); }, this);
    root->addWidget(m_view, 1);

    connect(m_state, &perfreport::PerformanceListState::changed, this, &PerformancePage::rebuild);
    rebuild();
    // The first loads start when the page is first shown.
    reportbody::startOnFirstShow(this, [this] { loadData(0); });
}

PerformancePage::~PerformancePage() = default;

QCoro::Task<void> PerformancePage::loadData(std::optional<int> sortIndex) {
    if (sortIndex && *sortIndex >= 0 && *sortIndex < perfreport::sortOptions().size())
        m_state->sort.index = *sortIndex;
    perfSetSortTitle(m_sortButton, m_state->sort.title());
    co_await m_state->load();
}

QCoro::Task<void> PerformancePage::openSortSheet() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<int> picked =
        co_await self(perfPickSort(m_sortButton, m_state->sort, true));
    if (picked)
        co_await pickSort(*picked);
}

QCoro::Task<void> PerformancePage::pickSort(int option) {
    m_state->sort.asc = !m_state->sort.asc;
    co_await loadData(option);
}

QCoro::Task<void> PerformancePage::changePeriod(TimePeriodList periods, int index, TimeScopeType type) {
    m_periods = std::move(periods);
    m_periodIndex = index;
    m_type = type;
    m_view->setCount(int(m_periods.size()));
    m_view->setSwipeEnabled(type == TimeScopeType::section);
    // A stepped scope moves the view through the controller; the others have one page.
    if (type != TimeScopeType::section)
        m_view->showPage(index);
    const TimePeriod chosen = m_periods.value(index);
    m_state->start = chosen.start;
    m_state->end = chosen.end;
    co_await loadData();
}

void PerformancePage::rebuild() {
    const bool cost = ReportFigures::canViewCost();
    const QString key = m_state->key();
    const perfreport::Summary s = perfreport::summarize(m_state->rows, key, cost);
    m_count->setMarkedText(tt(QStringLiteral("统计人数")) + QStringLiteral("\n┋") + QString::number(s.count) +
                           QStringLiteral("┋"));
    m_sum->setMarkedText(m_state->sort.title() + QStringLiteral("\n┋") + s.sumText + QStringLiteral("┋"));
    m_ring->setValues(s.ring);
    m_view->rebuildPages();
}

QWidget *PerformancePage::buildCards() {
    const bool cost = ReportFigures::canViewCost();
    const QString key = m_state->key();
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    auto *cards = new QVBoxLayout;
    cards->setSpacing(1);
    column->addLayout(cards);
    column->addStretch(1);
    scroll->setWidget(content);
    const auto label = [](const char *name) { return tt(QString::fromUtf8(name)) + QStringLiteral("："); };
    for (int i = 0; i < int(m_state->rows.size()); ++i) {
        const PerformanceData &r = m_state->rows[i];
        const QColor colour = QColor::fromRgba(levelColour(i));
        auto *card = new TapCard([this, i] { openDetail(i); }, content);
        card->setObjectName(QStringLiteral("perfCard"));
        auto *col = new QVBoxLayout(card);
        auto *headLine = new QHBoxLayout;
        auto *badge = new QLabel(QString::number(i + 1), card);
        badge->setFixedSize(15, 15);
        badge->setAlignment(Qt::AlignCenter);
        badge->setStyleSheet(QStringLiteral("background:%1;color:white;border-radius:3px;font-size:13px").arg(colour.name()));
        headLine->addWidget(badge);
        auto *name = plainLabel(r.name.value_or(QString()), textStyle(13, colour, true), QStringLiteral("perfCardName"));
        headLine->addWidget(name, 2);
        SuperRichTextParams vp;
        vp.style = textStyle(13, colour);
        vp.textAlign = Qt::AlignRight;
        auto *value = new SuperRichText({MarkerText(QStringLiteral("┋"), textStyle(13, colour, true))},
                                        m_state->sort.title() + QStringLiteral("：┋") +
                                            perfreport::cardValueText(r, key, cost) + QStringLiteral("┋"),
                                        vp, card);
        value->setObjectName(QStringLiteral("perfCardValue"));
        headLine->addWidget(value, 3);
        col->addLayout(headLine);
        const QList<std::pair<QString, QString>> lines = {
            {label("销售数量") + roundToQty(r.saleQty.value_or(0)), label("销售金额") + roundToCurrency(r.saleTotal.value_or(0))},
            {label("退货数量") + roundToQty(r.backQty.value_or(0)), label("退货金额") + roundToCurrency(r.backTotal.value_or(0))},
            {label("销售笔数") + QString::number(r.saleBillCount.value_or(0)),
             label("销售利润") + perfreport::profitMoneyText(r.profit, cost)}};
        for (const auto &[left, right] : lines) {
            auto *line = new QHBoxLayout;
            line->addWidget(plainLabel(left, textStyle(12, WidgetTheme::grey()), QStringLiteral("perfCardLine")), 2);
            line->addWidget(plainLabel(right, textStyle(12, WidgetTheme::grey()), QStringLiteral("perfCardLine")), 3);
            col->addLayout(line);
        }
        cards->addWidget(card);
    }
    return scroll;
}

QString PerformancePage::countText() const { return m_count->plainText(); }
QString PerformancePage::sumText() const { return m_sum->plainText(); }

QStringList PerformancePage::cardTexts() const {
    QStringList out;
    QWidget *page = m_view->currentWidget();
    if (!page)
        return out;
    for (QWidget *card : page->findChildren<TapCard *>(QStringLiteral("perfCard"))) {
        QStringList parts;
        if (auto *n = card->findChild<QLabel *>(QStringLiteral("perfCardName")))
            parts << n->text();
        if (auto *v = card->findChild<SuperRichText *>(QStringLiteral("perfCardValue")))
            parts << v->plainText();
        for (QLabel *l : card->findChildren<QLabel *>(QStringLiteral("perfCardLine")))
            parts << l->text();
        out << parts.join(QLatin1Char('|'));
    }
    return out;
}

QWidget *PerformancePage::openDetail(int index) {
    if (index < 0 || index >= m_state->rows.size())
        return nullptr;
    auto *page = new PerformanceInfoPage(m_state->rows[index], m_state->start, m_state->end);
    QPointer<QWidget> opened(page);
    Routes::inst().to(page);
    return opened;
}

#include "moc_performance_page.cpp"
