#include "pages/home/home_page.h"

#include "nav/form_routes.h"
#include "nav/form_routes_list.h"
#include "pages/base/record_rows.h"
#include "pages/home/block/home_tab_block.h"
#include "pages/home/home_search_page.h"
#include "pages/home/module_page_views.h"
#include "model/config/firm.h"
#include "model/home/home_block_sheet.h"
#include "model/login/login_model.h"
#include "util/language.h"
#include "util/state_notify.h"
#include "util/toast.h"
#include "util/utils.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dashed_container/dashed_container.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/loading_animation_widget/staggered_dots_wave.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <cmath>
#include <memory>

namespace {
const QColor kAccent = QColor::fromRgba(0xFFFBCE53);
constexpr int kPageIcons[6] = {0xE6D9, 0xE72D, 0xE80A, 0xE7BD, 0xE691, 0xE65A};

QColor headColor() {
    const ThemeData &t = WidgetTheme::theme();
    return t.scheme.inversePrimary.isValid() ? t.scheme.inversePrimary : t.scheme.onPrimary;
}

// One row of the block choice sheet.
class BlockRow : public QWidget {
public:
    BlockRow(int position, std::function<void(int)> onTap, std::function<void(int, int)> onDrop, QWidget *parent)
        : QWidget(parent), m_position(position), m_onTap(std::move(onTap)), m_onDrop(std::move(onDrop)) {
        setObjectName(QStringLiteral("item%1").arg(position));
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, WidgetTheme::card());
        setPalette(p);
    }
    QWidget *handle = nullptr;

protected:
    void mousePressEvent(QMouseEvent *e) override {
        m_dragging = handle && handle->geometry().contains(e->pos());
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (m_dragging) {
            m_dragging = false;
            // Rows are one height: the place under the pointer, counted as the list reports it.
            const int h = qMax(1, height());
            const int target = m_position + int(std::floor(double(e->pos().y()) / h)) + (e->pos().y() >= h ? 1 : 0);
            if (target != m_position && m_onDrop)
                m_onDrop(m_position, qMax(0, target));
            return;
        }
        if (rect().contains(e->pos()) && m_onTap)
            m_onTap(m_position);
    }
    void paintEvent(QPaintEvent *e) override {
        QWidget::paintEvent(e);
        QPainter p(this);
        p.setPen(WidgetTheme::theme().dividerColor);
        p.drawLine(0, height() - 1, width(), height() - 1);
    }

private:
    int m_position;
    bool m_dragging = false;
    std::function<void(int)> m_onTap;
    std::function<void(int, int)> m_onDrop;
};

// The body of the block choice sheet over a working copy.
class BlockSheetView : public QWidget {
public:
    explicit BlockSheetView(HomeBlockSheet sheet, QWidget *parent = nullptr) : QWidget(parent), m_sheet(std::move(sheet)) {
        setObjectName(QStringLiteral("blockSheet"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(10, 10, 10, 20);
        m_layout->setSpacing(0);
        rebuild();
    }
    HomeBlockSheet &sheet() { return m_sheet; }

    void rebuild() {
        while (QLayoutItem *it = m_layout->takeAt(0)) {
            if (QWidget *w = it->widget())
                w->deleteLater();
            delete it;
        }
        for (int i = 0; i < m_sheet.count(); ++i) {
            const BlockData &b = m_sheet.rows()[i];
            const bool on = HomeBlockSheet::chosen(b);
            auto *row = new BlockRow(
                i, [this](int r) { tap(r); }, [this](int from, int to) { drop(from, to); }, this);
            auto *l = new QHBoxLayout(row);
            l->setContentsMargins(10, 12, 10, 12);
            if (on) {
                l->addWidget(new ExIcon(0xE61A, WidgetTheme::primary(), 20, row));
            } else {
                auto *gap = new QWidget(row);
                gap->setFixedSize(20, 20);
                l->addWidget(gap);
            }
            l->addSpacing(10);
            auto *title = new QLabel(b.title.value_or(QString()), row);
            title->setObjectName(QStringLiteral("blockTitle"));
            title->setFont(on ? TST::smallPrimaryBold().font() : textStyle(13).font());
            setTextColor(title, on ? TST::smallPrimaryBold().color : WidgetTheme::grey());
            l->addWidget(title, 1);
            row->handle = new ExIcon(0xE7CC, WidgetTheme::grey(), 16, row);
            row->handle->setObjectName(QStringLiteral("dragHandle"));
            l->addWidget(row->handle);
            m_layout->addWidget(row);
        }
        m_layout->addStretch(1);
    }
    void tap(int row) {
        if (const auto refusal = m_sheet.toggle(row))
            Toast::show(*refusal);
        QTimer::singleShot(0, this, [this] { rebuild(); });
    }
    void drop(int from, int to) {
        m_sheet.move(from, to);
        QTimer::singleShot(0, this, [this] { rebuild(); });
    }

private:
    HomeBlockSheet m_sheet;
    QVBoxLayout *m_layout;
};
} // namespace

// ---- tab controller ----

HomeTabController::HomeTabController(int length, QObject *parent) : QObject(parent), m_length(length) {}

void HomeTabController::animateTo(int index, int ms) {
    index = qBound(0, index, m_length - 1);
    if (m_animation)
        m_animation->stop();
    if (index != m_index) {
        m_index = index;
        Q_EMIT indexChanged(index);
    }
    if (ms <= 0) {
        setValue(index);
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setEasingCurve(QEasingCurve::InOutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setValue(v.toDouble()); });
    }
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(double(index));
    m_animation->setDuration(ms);
    m_animation->start();
}

void HomeTabController::setValue(double value) {
    m_value = value;
    Q_EMIT valueChanged(value);
}

// ---- head pieces ----

PreferredSizeHead::PreferredSizeHead(QWidget *child, double, QWidget *parent) : QWidget(parent), m_child(child) {
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    if (child)
        l->addWidget(child);
    setFixedHeight(50);
}

void PreferredSizeHead::setBackground(QWidget *back) {
    m_back = back;
    back->setParent(this);
    back->lower();
    back->setGeometry(rect());
}

void PreferredSizeHead::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    if (m_back)
        m_back->setGeometry(rect());
}

AnimateCardBackColor::AnimateCardBackColor(QScrollArea *scroll, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cardBackColor"));
    setFixedHeight(bandHeight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (scroll)
        connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &AnimateCardBackColor::onScrolled);
}

void AnimateCardBackColor::onScrolled(int offset) {
    if (offset > threshold && m_visible) {
        m_visible = false;
        if (!m_fold) {
            m_fold = new QVariantAnimation(this);
            connect(m_fold, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
                if (!m_visible)
                    setFixedHeight(v.toInt());
            });
        }
        m_fold->setStartValue(height());
        m_fold->setEndValue(0);
        m_fold->setDuration(foldMs);
        m_fold->start();
    } else if (offset <= threshold && !m_visible) {
        m_visible = true;
        if (m_fold)
            m_fold->stop();
        setFixedHeight(bandHeight);
    }
}

void AnimateCardBackColor::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), headColor());
}

// ---- page ----

HomePage::HomePage(HomeTabController *tabController, QWidget *parent) : QWidget(parent), m_tabs(tabController) {
    setObjectName(QStringLiteral("HomePage"));
    m_head = new HomeHeadProvider(this);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    QWidget *head = buildHead();
    root->addWidget(head);

    m_inner = new QStackedWidget(this);
    m_inner->setObjectName(QStringLiteral("innerPages"));
    m_scroll = new QScrollArea(m_inner);
    m_scroll->setObjectName(QStringLiteral("dashboard"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_dashboard = new QWidget(m_scroll);
    m_backdrop = new AnimateCardBackColor(m_scroll, m_dashboard);
    m_scroll->setWidget(m_dashboard);
    m_inner->addWidget(m_scroll);
    m_inner->addWidget(new GoodsPageView(m_inner));
    m_inner->addWidget(new PurchasePageView(m_inner));
    m_inner->addWidget(new StockPageView(m_inner));
    m_inner->addWidget(new SalePageView(m_inner));
    m_inner->addWidget(new FinancePageView(m_inner));
    root->addWidget(m_inner, 1);

    // The head folds from 220 to 70 as the dashboard scrolls.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, head,
            [head](int offset) { head->setFixedHeight(qBound(70, 220 - offset, 220)); });
    connect(m_head, &HomeHeadProvider::changed, this, [this] { refreshTabs(); });
    if (m_tabs) {
        connect(m_tabs, &HomeTabController::valueChanged, this, [this] { _listenTabScroll(); });
        connect(m_tabs, &HomeTabController::indexChanged, m_inner, &QStackedWidget::setCurrentIndex);
    }
    buildDashboard();
    refreshTabs();
    _loadHomeBlock();
}

HomePage::~HomePage() = default;

QWidget *HomePage::buildHead() {
    auto *head = new QWidget(this);
    head->setObjectName(QStringLiteral("homeHead"));
    head->setFixedHeight(220);
    head->setAutoFillBackground(true);
    QPalette hp = head->palette();
    hp.setColor(QPalette::Window, headColor());
    head->setPalette(hp);
    auto *hl = new QVBoxLayout(head);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);

    auto *tool = new QWidget(head);
    tool->setFixedHeight(56);
    auto *tl = new QHBoxLayout(tool);
    tl->setContentsMargins(4, 0, 4, 0);
    const auto openDrawer = [] {
        StateNotify::inst().publish(QStringLiteral("showHomeDrawer"));
        StateNotify::inst().publish(QStringLiteral("refreshHomeDrawer"));
    };
    ExIconButtonParams dp;
    dp.icon = 0xE7A1;
    dp.iconSize = 20;
    dp.iconColor = Qt::white;
    dp.skipTraversal = false;
    dp.onPressed = openDrawer;
    auto *drawer = new ExIconButton(dp, tool);
    drawer->setObjectName(QStringLiteral("drawerButton"));
    tl->addWidget(drawer);
    auto *titleBox = new QWidget(tool);
    auto *tb = new QVBoxLayout(titleBox);
    tb->setContentsMargins(0, 0, 0, 0);
    tb->setSpacing(0);
    auto *firm = new QLabel(Firm::data.firmName, titleBox);
    firm->setObjectName(QStringLiteral("firmName"));
    firm->setFont(textStyle(14.2, kAccent, true).font());
    setTextColor(firm, kAccent);
    auto *greet = new QLabel(tt(LoginModel::justRegistered ? QStringLiteral("您好") : QStringLiteral("欢迎回来")) +
                                 QStringLiteral("，") + Firm::data.userName,
                             titleBox);
    greet->setObjectName(QStringLiteral("greeting"));
    greet->setFont(textStyle(11).font());
    setTextColor(greet, RGB::withOpacity(Qt::white, 0.7));
    tb->addWidget(firm);
    tb->addWidget(greet);
    ExIconButtonParams tp;
    tp.child = titleBox;
    tp.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    tp.onPressed = openDrawer;
    auto *title = new ExIconButton(tp, tool);
    title->setObjectName(QStringLiteral("titleButton"));
    tl->addWidget(title, 1);
    ExIconButtonParams sp;
    sp.icon = 0xE77C;
    sp.iconSize = 22;
    sp.iconColor = Qt::white;
    sp.skipTraversal = false;
    sp.onPressed = [] { Routes::inst().to(new HomeSearchPage); };
    auto *search = new ExIconButton(sp, tool);
    search->setObjectName(QStringLiteral("searchButton"));
    tl->addWidget(search);
    ExIconButtonParams cp;
    cp.icon = 0xE645;
    cp.iconSize = 22;
    cp.iconColor = Qt::white;
    cp.skipTraversal = false;
    cp.onPressed = [] {
        []() -> QCoro::Task<void> {
            const QString code = co_await Utils::scan();
            Routes::inst().to(new HomeSearchPage(code));
        }();
    };
    auto *scan = new ExIconButton(cp, tool);
    scan->setObjectName(QStringLiteral("scanButton"));
    tl->addWidget(scan);
    hl->addWidget(tool);

    m_tabBlock = new HomeTabBlock(m_tabs, head);
    hl->addWidget(m_tabBlock, 1);
    hl->addSpacing(10);

    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("pageTabStrip"));
    auto *sl = new QHBoxLayout(strip);
    sl->setContentsMargins(0, 0, 0, 15);
    sl->setSpacing(0);
    for (int i = 0; i < 6; ++i) {
        ExIconButtonParams bp;
        bp.icon = kPageIcons[i];
        bp.iconSize = 20;
        bp.width = 32;
        bp.height = 32;
        bp.borderRadius = BorderRadius::circular(16);
        bp.borderWidth = 1;
        bp.fillColor = headColor();
        bp.margin = EdgeInsets::only(13, 0, 13, 0);
        bp.skipTraversal = false;
        bp.onPressed = [this, i] {
            if (m_tabs)
                m_tabs->animateTo(i);
        };
        auto *b = new ExIconButton(bp, strip);
        b->setObjectName(QStringLiteral("pageTab%1").arg(i));
        sl->addWidget(b);
        m_tabButtons << b;
    }
    sl->addStretch(1);
    auto *stripHead = new PreferredSizeHead(strip, 50, head);
    // The thin line 34 above the bottom, behind the round tabs (32 high, 15 below them).
    auto *line = new QWidget;
    auto *ll = RecordRows::column(line);
    ll->addStretch(1);
    auto *drawn = new HorizontalDrawLine(RGB::withOpacity(Qt::white, 0.24), 0, 0, line);
    drawn->setObjectName(QStringLiteral("tabLine"));
    drawn->setFixedHeight(2);
    ll->addWidget(drawn);
    ll->addSpacing(33);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    stripHead->setBackground(line);
    hl->addWidget(stripHead);
    return head;
}

void HomePage::refreshTabs() {
    for (int i = 0; i < m_tabButtons.size(); ++i) {
        const QColor c = i == m_tabIndex ? QColor(Qt::white) : RGB::withOpacity(Qt::white, 0.54);
        if (ExIcon *icon = m_tabButtons[i]->iconWidget())
            icon->setColor(c);
        m_tabButtons[i]->setProperty("current", i == m_tabIndex);
        m_tabButtons[i]->update();
    }
}

void HomePage::_listenTabScroll() {
    const int rounded = m_tabs ? int(std::lround(m_tabs->value())) : 0;
    if (rounded == m_tabIndex)
        return;
    m_tabIndex = rounded;
    m_head->notify();
}

void HomePage::buildDashboard() {
    delete m_dashboard->layout();
    for (const BlockItem &i : std::as_const(m_items))
        if (i.view)
            i.view->deleteLater();
    m_items.clear();
    if (m_adjust)
        m_adjust->deleteLater();
    if (m_loading)
        m_loading->deleteLater();
    m_loading = nullptr;
    auto *l = new QVBoxLayout(m_dashboard);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    m_items = buildBlockList(m_blocks, m_dashboard);
    if (!m_items.isEmpty()) {
        l->addSpacing(10);
        for (const BlockItem &i : std::as_const(m_items))
            l->addWidget(i.view);
    } else {
        l->addSpacing(30);
        m_loading = new StaggeredDotsWave(50, kAccent, m_dashboard);
        m_loading->setObjectName(QStringLiteral("loadingDots"));
        l->addWidget(m_loading, 0, Qt::AlignHCenter);
        l->addSpacing(30);
    }
    auto *label = new QLabel(QStringLiteral("+ ") + tt(QStringLiteral("调整首页栏目")));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(40);
    ExIconButtonParams ap;
    ap.child = new DashedContainer(label);
    ap.margin = EdgeInsets::only(10, 20, 10, 40);
    ap.skipTraversal = false;
    ap.onPressedTask = [this] { return adjustBlocks(); };
    m_adjust = new ExIconButton(ap, m_dashboard);
    m_adjust->setObjectName(QStringLiteral("adjustBox"));
    l->addWidget(m_adjust);
    l->addStretch(1);
    m_backdrop->lower();
    m_backdrop->setGeometry(0, 0, qMax(1, m_dashboard->width()), m_backdrop->height());
    m_backdrop->setFixedWidth(QWIDGETSIZE_MAX);
}

QCoro::Task<void> HomePage::_loadHomeBlock() {
    const ScreenWork::Ticket self = work().alive();
    QList<BlockData> all;
    if (HomeBlockSheet::loadBlockList) {
        std::optional<QList<BlockData>> got = co_await self(HomeBlockSheet::loadBlockList());
        if (!got)
            co_return;
        all = std::move(*got);
    }
    Firm::blockList = all;
    m_blocks = HomeBlockSheet::chosenBlocks(all);
    buildDashboard();
    QTimer::singleShot(0, this, [this] { refreshBlock(); });
}

void HomePage::refreshBlock() {
    if (m_tabs)
        m_tabs->animateTo(0, 300);
    refreshBlockItems(m_items);
}

QCoro::Task<std::optional<QList<BlockData>>> HomePage::showTopBlockDialog() {
    auto *view = new BlockSheetView(HomeBlockSheet(Firm::blockList));
    QPointer<BlockSheetView> guard = view;
    auto result = std::make_shared<std::optional<QList<BlockData>>>();
    ExIconButtonParams cp;
    cp.icon = 0xE61A;
    cp.iconSize = 24;
    cp.skipTraversal = false;
    cp.onPressed = [guard, result] {
        if (!guard)
            return;
        *result = guard->sheet().confirm();
        closeDialog(guard, true);
    };
    auto *check = new ExIconButton(cp);
    check->setObjectName(QStringLiteral("blockSheetConfirm"));
    BottomScrollSheetOptions o;
    o.title = tt(QStringLiteral("组件选择"));
    o.actions = {check};
    if (QWidget *w = window())
        o.height = w->height() * 0.7;
    co_await showBottomScrollSheet(view, o);
    co_return *result;
}

QCoro::Task<void> HomePage::adjustBlocks() {
    const ScreenWork::Ticket self = work().alive();
    const std::optional<QList<BlockData>> chosen = co_await self(showTopBlockDialog());
    if (!chosen)
        co_return;
    if (!(co_await self(HomeBlockSheet::saveChoice(*chosen))).yes())
        co_return;
    co_await _loadHomeBlock();
}

#include "moc_home_page.cpp"
