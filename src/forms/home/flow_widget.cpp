#include "forms/home/flow_widget.h"

#include "nav/form_routes.h"
#include "model/config/firm.h"
#include "pages/home/home_select_module_page.h"
#include "util/language.h"
#include "util/state_notify.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/tovana/module_flow.h"
#include "widgets/widget_theme.h"

#include <QDateTime>
#include <QEasingCurve>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {
namespace mf = moduleflow;

const char *const kFlowTabLabels[FlowWidget::kPageCount] = {"常用功能", "货品", "进货", "库存", "销售", "资金", "商城", "如何开始"};

QWidget *flowTile(qint64 id, double width = 80, double margin = 15, double v = 5, std::optional<QString> name = std::nullopt) {
    FlowIconOptions o;
    o.iconWidth = width;
    o.h = margin;
    o.v = v;
    o.modName = std::move(name);
    return mf::flowIcon(id, o);
}
QWidget *flowTile5(qint64 id, double width = 80, double height = 85) {
    FlowIconOptions o;
    o.iconWidth = width;
    o.iconHeight = height;
    o.h = 5;
    o.v = 5;
    return mf::flowIcon(id, o);
}
QWidget *flowArrow(const char *name, double width) {
    return new mf::FlowArrow(QStringLiteral("desktop/") + QString::fromLatin1(name), width, 0.7);
}
QWidget *flowHGap(double w) { return mf::gap(w, 0); }
QWidget *flowVGap(double h) { return mf::gap(0, h); }
QPointF flowAt(double l, double t) { return QPointF(l, t); }

// The often-used tiles, wrapped into as many rows as the width needs.
class FlowWrap : public QWidget {
public:
    void setTiles(const QList<QWidget *> &tiles) {
        qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        m_tiles = tiles;
        for (QWidget *t : tiles) {
            t->setParent(this);
            t->show();
        }
        arrange();
    }
    QList<QWidget *> tiles() const { return m_tiles; }

protected:
    void resizeEvent(QResizeEvent *) override { arrange(); }

private:
    void arrange() {
        int x = 0, y = 0, rowHeight = 0;
        for (QWidget *t : m_tiles) {
            if (x > 0 && x + t->width() > width()) {
                x = 0;
                y += rowHeight;
                rowHeight = 0;
            }
            t->move(x, y);
            x += t->width();
            rowHeight = std::max(rowHeight, t->height());
        }
        setMinimumHeight(y + rowHeight);
    }
    QList<QWidget *> m_tiles;
};

// A text of the getting-started page; "marked" parts between pairs of "┋" are emphasised.
QLabel *flowText(const char *key, bool marked, int markStyle = 0, bool normalHeight = false, int indent = 0) {
    const QString text = tt(QString::fromUtf8(key));
    QString html;
    if (marked) {
        const QStringList parts = text.split(QChar(0x250B));
        for (int i = 0; i < parts.size(); ++i) {
            const QString part = parts[i].toHtmlEscaped();
            if (i % 2 == 0)
                html += part;
            else if (markStyle == 1) // grey, not bold
                html += QStringLiteral("<span style=\"color:%1\">%2</span>").arg(WidgetTheme::grey().name(), part);
            else if (markStyle == 2) // bold in the normal colour
                html += QStringLiteral("<b>%1</b>").arg(part);
            else
                html += QStringLiteral("<span style=\"color:#ff8c00;font-weight:bold;font-size:12px\">%1</span>").arg(part);
        }
        if (!normalHeight)
            html = QStringLiteral("<p style=\"line-height:150%\">") + html + QStringLiteral("</p>");
    } else {
        html = text.toHtmlEscaped();
    }
    auto *l = new QLabel(html);
    l->setObjectName(QStringLiteral("startText"));
    l->setTextFormat(Qt::RichText);
    l->setWordWrap(true);
    l->setFont(textStyle(12).font());
    l->setContentsMargins(indent, 0, 0, 0);
    return l;
}
QLabel *flowTitle(const char *key) {
    QLabel *l = plainLabel(tt(QString::fromUtf8(key)), textStyle(17, QColor(), true), QStringLiteral("startTitle"));
    return l;
}
QWidget *flowStartTiles(std::initializer_list<qint64> ids) {
    QList<QWidget *> tiles;
    for (qint64 id : ids)
        tiles << flowTile5(id);
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget *t : tiles)
        row->addWidget(t);
    row->addStretch(1);
    return box;
}
} // namespace

FlowWidget::FlowWidget(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FlowWidget"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(5);

    auto *head = new QHBoxLayout;
    head->setSpacing(0);
    m_tabBar = new QScrollArea;
    m_tabBar->setObjectName(QStringLiteral("flowTabBar"));
    m_tabBar->setFrameShape(QFrame::NoFrame);
    m_tabBar->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabBar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tabBar->setWidgetResizable(true);
    auto *tabRow = new QWidget;
    auto *tabLayout = new QHBoxLayout(tabRow);
    tabLayout->setContentsMargins(0, 0, 0, 0);
    tabLayout->setSpacing(20);
    for (int i = 0; i < kPageCount; ++i) {
        QString label = tt(QString::fromUtf8(kFlowTabLabels[i]));
        if (i == kPageCount - 1)
            label += QStringLiteral(" ?");
        auto *tab = new QLabel(label);
        tab->setObjectName(QStringLiteral("flowTab%1").arg(i));
        tab->setCursor(Qt::PointingHandCursor);
        // Tab reaches the page tabs; Enter or Space opens the page, as a click does.
        tab->setFocusPolicy(Qt::TabFocus);
        tab->installEventFilter(this);
        tabLayout->addWidget(tab);
        m_tabs << tab;
        styleTab(i, false);
    }
    tabLayout->addStretch(1);
    m_tabBar->setFocusPolicy(Qt::NoFocus); // the tabs inside take the focus, not their strip
    m_tabBar->setWidget(tabRow);
    m_tabBar->setFixedHeight(tabRow->sizeHint().height() + 10);
    head->addWidget(m_tabBar, 1);
    ExIconButtonParams c;
    c.icon = 0xE70C;
    c.iconSize = 12;
    c.iconColor = WidgetTheme::grey();
    c.text = tt(QStringLiteral("定制"));
    c.textStyle = textStyle(12, WidgetTheme::grey());
    c.style = ButtonInfoStyle::RIT;
    c.skipTraversal = false;
    const ScreenWork::Ticket self = work().alive();
    c.onPressed = [self, this] {
        if (self)
            this->customize();
    };
    m_custom = new ExIconButton(c);
    m_custom->setObjectName(QStringLiteral("flowCustom"));
    head->addWidget(m_custom);
    root->addLayout(head);

    m_viewport = new QWidget;
    m_viewport->setObjectName(QStringLiteral("flowPages"));
    root->addWidget(m_viewport, 1);

    m_slide = new QVariantAnimation(this);
    m_slide->setDuration(500);
    m_slide->setEasingCurve(QEasingCurve::OutCirc);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { placePages(v.toDouble()); });

    buildPages();
    loadData();
    pageShown(0);
    StateNotify::inst().listen(QStringLiteral("refreshOftenModule"), this, [this](const QVariant &) { reloadModules(); });
}

FlowWidget::~FlowWidget() { StateNotify::inst().cancel(QStringLiteral("refreshOftenModule"), this); }

void FlowWidget::buildPages() {
    // Page 0: the often-used modules, filled by loadData.
    auto *oftenScroll = new QScrollArea;
    oftenScroll->setObjectName(QStringLiteral("flowPage0"));
    oftenScroll->setFrameShape(QFrame::NoFrame);
    oftenScroll->setWidgetResizable(true);
    auto *wrap = new FlowWrap;
    wrap->setObjectName(QStringLiteral("oftenModules"));
    oftenScroll->setWidget(wrap);
    m_oftenHolder = wrap;
    oftenScroll->setParent(m_viewport);
    watchDrags(oftenScroll);
    m_pages << oftenScroll;
    // The other pages are built when first shown: the main form opens sooner.
    for (int i = 1; i < kPageCount; ++i)
        m_pages << nullptr;
    m_viewport->installEventFilter(this);
    placePages(0);
}

QWidget *FlowWidget::makePage(int index) {
    const QString colorName = Firm::config && Firm::config->colorTypeName ? *Firm::config->colorTypeName : QString();
    const QString sizeName = Firm::config && Firm::config->sizeTypeName ? *Firm::config->sizeTypeName : QString();
    auto named = [](const QString &n) { return n.isEmpty() ? std::nullopt : std::optional<QString>(n); };

    // Pages 1 to 6: the fixed drawings, rows at their offsets, later rows over earlier ones.
    if (index == 1)
        return mf::placedPage({
        {flowAt(0, 5), mf::row({flowTile(102, 66), flowTile(107, 66), flowTile(110, 66)})},
        {flowAt(0, 80), mf::row({flowHGap(50), flowArrow("1-1", 277), flowTile(101), flowArrow("6-4", 172), flowTile(111)})},
        {flowAt(380, 5), mf::row({mf::offset(flowArrow("1-2", 87), 0, 30), flowTile(108)})},
        {flowAt(380, 150), mf::row({flowArrow("1-3", 87), flowTile(109)})},
        {flowAt(0, 155), mf::row({flowTile(103, 66), flowTile(105, 66, 15, 5, named(colorName)),
                                  flowTile(106, 66, 15, 5, named(sizeName))})},
    });
    if (index == 2)
        return mf::placedPage({
        {flowAt(0, 5), mf::row({flowTile(206), flowArrow("2-1", 38), mf::column({flowTile(211), flowTile(201), flowVGap(85)}),
                                flowArrow("2-2", 70.5), mf::column({flowTile(202), flowTile(204), flowTile(203)}),
                                flowArrow("2-3", 253)})},
        {flowAt(530, 25), mf::row({flowTile(205), flowTile(207)})},
        {flowAt(530, 160), mf::row({flowTile(208), flowTile(210)})},
    });
    if (index == 3)
        return mf::placedPage({
        {flowAt(0, 5), mf::row({flowHGap(10), flowTile(401), flowTile(403), flowTile(407), flowHGap(160), flowTile5(413, 75),
                                flowTile5(416, 75), flowTile5(417, 75), flowTile5(411, 75)})},
        {flowAt(0, 80), mf::row({flowHGap(55), flowArrow("3-1", 232), flowTile(402), flowArrow("3-2", 323)})},
        {flowAt(0, 155), mf::row({flowHGap(10), flowTile(406), flowTile(405), flowTile(404), flowHGap(160), flowTile5(408, 75),
                                  flowTile5(409, 75), flowTile5(410, 75), flowTile5(421, 75)})},
    });
    if (index == 4)
        return mf::placedPage({
        {flowAt(0, 5), mf::row({mf::column({flowTile(302), mf::offset(flowArrow("4-1", 68), 55, 0), flowTile(312)}),
                                mf::column({flowTile(318, 65), flowTile(301, 65), flowVGap(85)}), flowArrow("2-2", 70.5),
                                mf::column({flowTile5(303, 65, 75), flowTile5(304, 65, 75), flowTile5(305, 65, 75)}),
                                flowArrow("4-3", 373.5)})},
        {flowAt(440, 5), mf::row({flowTile5(306), flowTile5(310), flowTile5(311), flowTile5(608)})},
        {flowAt(440, 170), mf::row({flowTile5(307), flowTile5(313), flowTile5(316), flowTile5(314)})},
    });
    if (index == 5)
        return mf::placedPage({
        {flowAt(0, 5),
         mf::row({flowHGap(55), flowArrow("5-1", 256), mf::column({flowTile(506, 70), flowVGap(60), flowTile(203, 70)}),
                  mf::column({flowArrow("5-2", 20), flowVGap(160), flowArrow("5-2", 20)}),
                  mf::column({flowTile(505, 70), flowVGap(60), flowTile(305, 70)}), flowArrow("5-3", 225)})},
        {flowAt(0, 5), mf::row({flowTile(501), flowTile(504), flowHGap(375), flowTile(507), flowTile(512)})},
        {flowAt(0, 155), mf::row({flowTile(502), flowTile(503), flowHGap(375), flowTile(508), flowTile(509)})},
    });
    if (index == 6) {
        QWidget *lastArrow = flowArrow("6-5", 27.5);
        // The last arrow of the third row stands 30 above the row's bottom.
        const double rowHeight = 95;
        const double lastTop = std::max(0.0, rowHeight - 30 - lastArrow->height());
        return mf::placedPage({
            {flowAt(0, 5),
             mf::row({mf::column({mf::row({flowTile5(708), flowTile5(709), flowTile5(706), mf::offset(flowArrow("6-3", 213.5), 0, 50)}),
                                  mf::row({flowTile5(705), flowTile5(702), flowArrow("6-4", 250), flowTile5(707)}),
                                  mf::row({flowTile5(710), flowTile5(711), flowTile5(712), flowTile5(713), flowTile5(714),
                                           mf::offset(lastArrow, 0, lastTop)})}),
                      flowArrow("2-1", 38), mf::column({flowTile5(717), flowTile5(715), flowVGap(80)}), flowArrow("2-2", 70.5),
                      mf::column({flowTile5(703), flowTile5(704), flowTile5(716)})})},
        });
    }

    if (index != 7)
        return nullptr;
    // Page 7: getting started.
    auto *start = new QScrollArea;
    start->setObjectName(QStringLiteral("flowPage7"));
    start->setFrameShape(QFrame::NoFrame);
    start->setWidgetResizable(true);
    start->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(15, 0, 30, 10);
    col->setSpacing(0);
    auto add = [col](QWidget *w) { col->addWidget(w); };
    auto gapV = [col](int h) { col->addSpacing(h); };
    gapV(20), add(flowTitle("第一步：规划你的货品")), gapV(30), add(flowText("第一步：规划你的货品-1", false));
    add(flowStartTiles({401})), gapV(10), add(flowText("第一步：规划你的货品-2", false)), gapV(10);
    for (const char *k : {"第一步：规划你的货品-2-1", "第一步：规划你的货品-2-2", "第一步：规划你的货品-2-3", "第一步：规划你的货品-2-4"})
        add(flowText(k, true, 0, false, 18));
    add(flowStartTiles({103})), gapV(10), add(flowText("第一步：规划你的货品-3", true));
    add(flowStartTiles({105, 106})), gapV(10), add(flowText("第一步：规划你的货品-4", true, 0, true)), gapV(10);
    add(flowStartTiles({102, 107})), gapV(10), add(flowText("第一步：规划你的货品-5", true, 0, true));
    add(flowStartTiles({101})), gapV(10), add(flowText("第一步：规划你的货品-6", true, 1, true));
    add(flowStartTiles({111})), gapV(30);
    add(flowTitle("第二步：规划你的往来单位")), gapV(30), add(flowText("第二步：规划你的往来单位-1", false)), gapV(10);
    add(flowText("第二步：规划你的往来单位-1-1", true, 0, false, 18)), add(flowStartTiles({302}));
    add(flowText("第二步：规划你的往来单位-1-2", true, 0, true)), add(flowStartTiles({301, 201}));
    add(flowText("第二步：规划你的往来单位-2-1", true, 2, true, 18)), gapV(40);
    add(flowTitle("第三步：规划你的资金财务数据")), gapV(30), add(flowText("第三步：规划你的资金财务数据-1", false)), gapV(5);
    add(flowStartTiles({501})), gapV(5), add(flowText("第三步：规划你的资金财务数据-2", true)), gapV(5);
    add(flowStartTiles({502, 503})), add(flowText("第三步：规划你的资金财务数据-3", true)), gapV(5);
    add(flowStartTiles({504})), gapV(30);
    add(flowTitle("第四步：开展日常业务工作")), gapV(30), add(flowText("第四步：开展日常业务工作-1", false)), gapV(10);
    add(flowStartTiles({303, 202})), gapV(5), add(flowText("第四步：开展日常业务工作-2", true, 0, true));
    add(flowStartTiles({305, 203})), gapV(10), add(flowText("第四步：开展日常业务工作-3", true, 0, true));
    add(flowStartTiles({505, 506})), gapV(40);
    add(flowTitle("第五步：查询分析统计")), gapV(30), add(flowText("第五步：查询分析统计-1", false));
    add(flowStartTiles({607, 402, 306, 314, 507})), gapV(40);
    add(flowTitle("后续：在线营销")), gapV(30), add(flowText("后续：在线营销-1", false)), gapV(80);
    col->addStretch(1);
    start->setWidget(body);
    return start;
}

QWidget *FlowWidget::pageWidget(int page) {
    if (page < 0 || page >= m_pages.size())
        return nullptr;
    if (!m_pages[page]) {
        QWidget *w = makePage(page);
        if (w->objectName().isEmpty())
            w->setObjectName(QStringLiteral("flowPage%1").arg(page));
        w->setParent(m_viewport);
        watchDrags(w);
        m_pages[page] = w;
        placePages(m_position);
    }
    return m_pages[page];
}

void FlowWidget::watchDrags(QWidget *root) {
    root->installEventFilter(this);
    for (QWidget *w : root->findChildren<QWidget *>())
        w->installEventFilter(this);
}

void FlowWidget::loadData() {
    QList<ModuleData> often;
    for (const auto &[id, m] : Firm::moduleList)
        if (m.sortId)
            often << m;
    std::stable_sort(often.begin(), often.end(), [](const ModuleData &a, const ModuleData &b) { return *a.sortId < *b.sortId; });
    m_often = often;
    QList<QWidget *> tiles;
    for (const ModuleData &m : m_often)
        tiles << flowTile(m.id.value_or(0), 80, 5, 10);
    static_cast<FlowWrap *>(m_oftenHolder)->setTiles(tiles);
    for (QWidget *t : tiles)
        watchDrags(t);
    Q_EMIT reloaded();
}

QCoro::Task<void> FlowWidget::reloadModules() {
    const ScreenWork::Ticket self = work().alive();
    if (co_await self(Firm::loadModuleList()))
        this->loadData();
}

QCoro::Task<void> FlowWidget::customize() {
    const ScreenWork::Ticket self = work().alive();
    const auto saved = co_await self(Routes::inst().to(new HomeSelectModulePage(m_often)));
    if (saved.held() && saved.answer().isValid() && saved.answer().toBool())
        this->loadData();
}


void FlowWidget::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    placePages(m_position);
}

void FlowWidget::placePages(double position) {
    m_position = position;
    const int w = m_viewport->width();
    const int h = m_viewport->height();
    for (int i = 0; i < m_pages.size(); ++i) {
        const int x = qRound((i - position) * w);
        const bool shown = x > -w && x < w;
        QWidget *page = m_pages[i];
        if (!page && shown) {
            pageWidget(i); // places the pages itself
            return;
        }
        if (!page)
            continue;
        page->setGeometry(x, 0, w, h);
        page->setVisible(shown);
    }
}

void FlowWidget::setPage(int page, bool animate) {
    page = std::clamp(page, 0, kPageCount - 1);
    m_slide->stop();
    if (animate) {
        m_slide->setStartValue(m_position);
        m_slide->setEndValue(double(page));
        m_slide->start();
    } else {
        placePages(page);
    }
    pageShown(page);
}

void FlowWidget::pageShown(int page) {
    const bool changed = page != m_page;
    m_page = page;
    for (int i = 0; i < m_tabs.size(); ++i)
        styleTab(i, i == page);
    m_tabBar->ensureWidgetVisible(m_tabs.value(page), 20, 0);
    m_custom->setVisible(page == 0);
    if (changed)
        Q_EMIT pageChanged(page);
}

void FlowWidget::styleTab(int index, bool selected) {
    QLabel *tab = m_tabs[index];
    QFont font = textStyle(14, QColor(), selected).font();
    font.setUnderline(tab->hasFocus()); // the tab the keyboard is on
    tab->setFont(font);
    tab->setStyleSheet(selected ? QStringLiteral("color:%1").arg(WidgetTheme::primary().name()) : QString());
}

int FlowWidget::pageAfterDrag(int current, double position, double velocity, int count) {
    int target;
    if (velocity > 100)
        target = current - 1;
    else if (velocity < -100)
        target = current + 1;
    else
        target = int(std::lround(position));
    return std::clamp(target, 0, count - 1);
}

void FlowWidget::endDrag(double velocity) {
    const int target = pageAfterDrag(m_page, m_position, velocity);
    setPage(target, true);
}

bool FlowWidget::eventFilter(QObject *watched, QEvent *event) {
    if (auto *tab = qobject_cast<QLabel *>(watched); tab && m_tabs.contains(tab)) {
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            setPage(int(m_tabs.indexOf(tab)));
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
            styleTab(int(m_tabs.indexOf(tab)), m_tabs.indexOf(tab) == m_page);
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() == Qt::NoModifier &&
                (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)) {
                setPage(int(m_tabs.indexOf(tab)));
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }
    const QEvent::Type t = event->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)
        return QWidget::eventFilter(watched, event);
    auto *me = static_cast<QMouseEvent *>(event);
    const QPointF global = me->globalPosition();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (t == QEvent::MouseButtonPress && me->button() == Qt::LeftButton) {
        m_dragging = true;
        m_moved = false;
        m_dragStart = global;
        m_dragStartPosition = m_position;
        m_samples = {{now, global.x()}};
        return false;
    }
    if (!m_dragging)
        return false;
    if (t == QEvent::MouseMove) {
        const double dx = global.x() - m_dragStart.x();
        if (!m_moved && std::abs(dx) < 8)
            return false;
        if (!m_moved)
            m_slide->stop();
        m_moved = true;
        const double w = std::max(1, m_viewport->width());
        placePages(std::clamp(m_dragStartPosition - dx / w, 0.0, double(kPageCount - 1)));
        m_samples.append({now, global.x()});
        while (m_samples.size() > 2 && now - m_samples.first().first > 100)
            m_samples.removeFirst();
        return true;
    }
    // Release.
    m_dragging = false;
    if (!m_moved)
        return false;
    m_moved = false;
    double velocity = 0;
    if (!m_samples.isEmpty()) {
        const auto &first = m_samples.first();
        const double ms = double(now - first.first);
        if (ms > 0)
            velocity = (global.x() - first.second) * 1000.0 / ms;
    }
    endDrag(velocity);
    return true; // a drag is no click
}

#include "moc_flow_widget.cpp"
