#include "widgets/state_page/list_page_state.h"

#include "util/language.h"
#include "widgets/common_widget/mouse_pan_scroll.h"
#include "widgets/common_widget/subtree_watcher.h"
#include "widgets/restart/growing_widget.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/tovana/list_footer.h"
#include "widgets/widget_theme.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
// Removes a widget that may be on the call stack (a row whose long press rebuilds the list).
void discard(QWidget *w) {
    if (!w)
        return;
    w->hide();
    w->setParent(nullptr);
    w->deleteLater();
}

QLabel *greyText(const QString &text, double size) {
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(textStyle(size).font());
    setTextColor(l, WidgetTheme::grey());
    l->setObjectName(QStringLiteral("emptyText"));
    return l;
}

// The rounded panel the rows lie in: fill, shadows and clipping of its content.
class ListPanel : public QWidget {
public:
    explicit ListPanel(QWidget *inner) : m_inner(inner) {
        setObjectName(QStringLiteral("listPanel"));
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(inner);
    }
    void style(EdgeInsets margin, EdgeInsets padding, QColor color, double radius, QList<BoxShadow> shadows) {
        m_margin = margin;
        m_color = color;
        m_radius = radius;
        m_shadows = std::move(shadows);
        layout()->setContentsMargins((margin + padding).margins());
        clip();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        paintBox(this, m_margin.deflate(QRectF(rect())),
                 {.color = m_color, .borderRadius = BorderRadius::circular(m_radius), .boxShadow = m_shadows});
    }
    void resizeEvent(QResizeEvent *) override { clip(); }

private:
    void clip() {
        if (m_radius <= 0 || m_inner->width() <= 0 || m_inner->height() <= 0) {
            m_inner->clearMask();
            return;
        }
        const QPainterPath path = roundedRectPath(QRectF(m_inner->rect()), BorderRadius::circular(m_radius));
        m_inner->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    QWidget *m_inner;
    EdgeInsets m_margin;
    QColor m_color;
    double m_radius = 0;
    QList<BoxShadow> m_shadows;
};

// Holds one replaceable element.
class Slot : public QWidget {
public:
    explicit Slot(const QString &name) {
        setObjectName(name);
        auto *lay = new QVBoxLayout(this);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->setSpacing(0);
    }
    QWidget *set(QWidget *w) {
        if (w && w == m_w)
            return w; // the page kept its widget
        discard(m_w);
        m_w = w;
        if (w)
            layout()->addWidget(w);
        setVisible(w != nullptr);
        return w;
    }
    QWidget *get() const { return m_w; }

private:
    QPointer<QWidget> m_w;
};

// Lets the pointer through the slot of an overlay everywhere but on the element's own
// children (an element without children is all hit).
void maskToChildren(QWidget *slot, QWidget *element) {
    if (!slot)
        return;
    if (!element) {
        slot->clearMask();
        return;
    }
    QRegion r;
    bool any = false;
    for (QObject *o : element->children()) {
        if (auto *c = qobject_cast<QWidget *>(o); c && c->isVisibleTo(element)) {
            r += c->geometry().translated(element->pos());
            any = true;
        }
    }
    if (any)
        slot->setMask(r.isEmpty() ? QRegion(0, 0, 1, 1) : r);
    else
        slot->clearMask();
}
} // namespace

// ---- ListRowArea

ListRowArea::ListRowArea(QWidget *content, QColor pressColor, std::function<void()> onTap,
                         std::function<void()> onLongPress, QWidget *parent)
    : QWidget(parent), m_content(content), m_pressColor(pressColor), m_onTap(std::move(onTap)),
      m_onLongPress(std::move(onLongPress)) {
    setObjectName(QStringLiteral("listRow"));
    setAttribute(Qt::WA_Hover);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    if (content)
        lay->addWidget(content);
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(kLongPressMs);
    connect(m_longPress, &QTimer::timeout, this, [this] {
        if (!m_down)
            return;
        m_longPressed = true;
        m_down = false;
        update();
        if (m_onLongPress)
            m_onLongPress();
    });
}

void ListRowArea::paintEvent(QPaintEvent *) {
    if (!highlighted())
        return;
    QPainter p(this);
    p.fillRect(rect(), m_pressColor);
}

void ListRowArea::mousePressEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    m_down = true;
    m_longPressed = false;
    m_longPress->start();
    update();
    e->accept();
}

void ListRowArea::mouseReleaseEvent(QMouseEvent *e) {
    const bool wasDown = m_down;
    m_down = false;
    m_longPress->stop();
    update();
    if (e->button() == Qt::LeftButton && wasDown && !m_longPressed && rect().contains(e->position().toPoint()) &&
        m_onTap)
        m_onTap();
    e->accept();
}

void ListRowArea::enterEvent(QEnterEvent *e) {
    m_hover = true;
    update();
    QWidget::enterEvent(e);
}

void ListRowArea::leaveEvent(QEvent *e) {
    m_hover = false;
    m_down = false;
    m_longPress->stop();
    update();
    QWidget::leaveEvent(e);
}

// ---- BackTopButton

BackTopButton::BackTopButton(std::function<void()> onPressed, QWidget *parent)
    : QWidget(parent), m_onPressed(std::move(onPressed)) {
    setObjectName(QStringLiteral("backTopButton"));
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    m_anim = new QVariantAnimation(this);
    m_anim->setDuration(kAnimationMs);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_scale = v.toDouble();
        update();
    });
    connect(m_anim, &QVariantAnimation::finished, this, [this] { setVisible(m_shown); });
    hide();
}

void BackTopButton::setShown(bool shown) {
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown)
        show();
    m_anim->stop();
    m_anim->setStartValue(m_scale);
    m_anim->setEndValue(shown ? 1.0 : 0.0);
    m_anim->start();
}

void BackTopButton::paintEvent(QPaintEvent *) {
    if (m_scale <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    p.translate(c);
    p.scale(m_scale, m_scale);
    p.translate(-c);
    p.setPen(Qt::NoPen);
    p.setBrush(WidgetTheme::primary());
    p.drawEllipse(QRectF(rect()));
    paintIconGlyph(p, QRectF(rect()), kIcon, 22, Qt::white);
}

void BackTopButton::mousePressEvent(QMouseEvent *e) { e->accept(); }

void BackTopButton::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton && m_shown && rect().contains(e->position().toPoint()) && m_onPressed)
        m_onPressed();
    e->accept();
}

// ---- ShrinkScrollArea

ShrinkScrollArea::ShrinkScrollArea(QWidget *parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

QSize ShrinkScrollArea::sizeHint() const {
    if (!shrink || !widget())
        return QScrollArea::sizeHint();
    const QMargins m = contentsMargins();
    const QSize c = widget()->sizeHint();
    return QSize(c.width() + m.left() + m.right(), c.height() + m.top() + m.bottom());
}

// ---- ScrollGestures

ScrollGestures::ScrollGestures(QAbstractScrollArea *view) : QObject(view), m_view(view) {
    // Seen before the drag scrolling of the view takes the pointer for itself.
    qApp->installEventFilter(this);
}

ScrollGestures::~ScrollGestures() {
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ScrollGestures::eventFilter(QObject *o, QEvent *e) {
    const auto t = e->type();
    if (t != QEvent::Wheel && t != QEvent::MouseButtonPress && t != QEvent::MouseMove &&
        t != QEvent::MouseButtonRelease)
        return false;
    auto *w = qobject_cast<QWidget *>(o);
    if (!m_view || !w || !(w == m_view->viewport() || m_view->viewport()->isAncestorOf(w)))
        return false;
    if (t != QEvent::Wheel)
        return pointer(w, e);
    if (o == m_view->viewport()) {
        auto *we = static_cast<QWheelEvent *>(e);
        QScrollBar *bar = m_view->verticalScrollBar();
        if (we->angleDelta().y() < 0 && bar->value() >= bar->maximum() && onScrollEndAttempt)
            QTimer::singleShot(0, this, [this] {
                if (onScrollEndAttempt)
                    onScrollEndAttempt();
            });
    }
    return false;
}

bool ScrollGestures::pointer(QWidget *, QEvent *e) {
    if (!m_view)
        return false;
    QScrollBar *bar = m_view->verticalScrollBar();
    auto *me = static_cast<QMouseEvent *>(e);
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (me->button() == Qt::LeftButton) {
            m_down = true;
            m_fromTop = bar->value() <= bar->minimum();
            m_startY = me->globalPosition().y();
            m_pulled = 0;
        }
        break;
    case QEvent::MouseMove:
        if (m_down)
            m_pulled = me->globalPosition().y() - m_startY;
        break;
    case QEvent::MouseButtonRelease:
        if (m_down && me->button() == Qt::LeftButton && !PanTracker::isCancel(e)) {
            m_down = false;
            m_pulled = me->globalPosition().y() - m_startY;
            if (m_fromTop && m_pulled >= kPullToRefresh && bar->value() <= bar->minimum() && onPullDown)
                onPullDown();
        }
        break;
    default:
        break;
    }
    return false;
}

// ---- ListPageStateBase

ListPageStateBase::ListPageStateBase(QWidget *parent) : PagedPageBase(parent) {
    setObjectName(QStringLiteral("ListPageState"));
    emptyText = [] { return greyText(tt(QStringLiteral("没有数据")), 13); };
    pressColor = WidgetTheme::isDark() ? QColor(255, 255, 255, 26) : QColor::fromRgba(0x0C000000);
}

ListPageStateBase::~ListPageStateBase() = default;

void ListPageStateBase::startScreen() {
    connect(m_paging, &ListPaging::listChanged, this, &ListPageStateBase::rebuildList);
    connect(m_paging, &ListPaging::loadingChanged, this, &ListPageStateBase::rebuildFooter);
    connect(m_paging, &ListPaging::exceptChanged, this, &ListPageStateBase::rebuildExcept);
    listColor = WidgetTheme::isDark() ? QColor::fromRgba(0xFF353535) : QColor(Qt::white);
    // initialData runs up to its first wait here, so what it sets before that is in the first build.
    initData();
    listRadius = 10;
    build();
    new AfterLayout(this, [this] { onShow(); });
}

void ListPageStateBase::build() {
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    if (showAppBar) {
        PageAppBarParams ap;
        ap.title = title();
        ap.centerTitle = titleCentered;
        ap.actions = buildHeaderActions();
        ap.background = headerColor;
        m_appBar = new PageAppBar(ap);
        root->addWidget(m_appBar);
    }
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("listBody"));
    m_body->installEventFilter(this);
    root->addWidget(m_body, 1);

    m_band = new QWidget(m_body);
    m_band->setObjectName(QStringLiteral("headerBand"));
    m_band->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_band->setAutoFillBackground(true);

    m_column = new QWidget(m_body);
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(0);
    m_head = new Slot(QStringLiteral("listHead"));
    m_columnLayout->addWidget(m_head);

    m_listArea = new QWidget;
    m_listArea->setObjectName(QStringLiteral("listArea"));
    auto *areaRow = new QHBoxLayout(m_listArea);
    areaRow->setContentsMargins(0, 0, 0, 0);
    areaRow->setSpacing(0);
    m_side = new Slot(QStringLiteral("listSide"));
    areaRow->addWidget(m_side, 0, Qt::AlignTop);

    m_scroll = new ShrinkScrollArea;
    m_scroll->setObjectName(QStringLiteral("listView"));
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("listContent"));
    m_content->installEventFilter(this);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(0, 0, 0, 0);
    m_contentLayout->setSpacing(0);
    m_first = new Slot(QStringLiteral("listFirst"));
    m_rowsBox = new QWidget;
    m_rowsBox->setObjectName(QStringLiteral("listRows"));
    m_rowsLayout = new QVBoxLayout(m_rowsBox);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    m_footerSlot = new Slot(QStringLiteral("loadingFooter"));
    m_last = new Slot(QStringLiteral("listLast"));
    m_contentLayout->addWidget(m_first);
    m_contentLayout->addWidget(m_rowsBox);
    m_contentLayout->addWidget(m_footerSlot);
    m_contentLayout->addWidget(m_last);
    m_contentLayout->addStretch(1);
    m_scroll->setWidget(m_content);
    auto *pan = new MousePanScroll(m_scroll, {KeyType::Page});
    m_panel = new ListPanel(pan);
    areaRow->addWidget(m_panel, 1);
    m_columnLayout->addWidget(m_listArea, 1);
    m_listFooter = new Slot(QStringLiteral("listFooter"));
    m_columnLayout->addWidget(m_listFooter);

    auto *gestures = new ScrollGestures(m_scroll);
    gestures->onPullDown = [this] { pullDown(); };
    gestures->onScrollEndAttempt = [this] { listenScroll(); };
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, &ListPageStateBase::listenScroll);

    m_position = new Slot(QStringLiteral("positionWidget"));
    m_position->setParent(m_body);
    m_position->installEventFilter(this);

    if (showBackTop) {
        m_backTop = new BackTopButton([this] { m_scroll->verticalScrollBar()->setValue(0); }, m_body);
    }

    styleList();
    rebuildList(0);
    rebuildFooter();
    rebuildExcept();
    placeOverlays();
}

void ListPageStateBase::styleList() {
    QPalette pal = m_band->palette();
    pal.setColor(QPalette::Window, headerColor.value_or(Qt::transparent));
    m_band->setPalette(pal);
    m_band->setVisible(headerColor.has_value());
    m_scroll->shrink = shrinkList;
    auto *layout = static_cast<QHBoxLayout *>(m_listArea->layout());
    layout->setAlignment(m_panel, shrinkList ? Qt::AlignTop : Qt::Alignment{});
    m_scroll->setSizePolicy(QSizePolicy::Preferred, shrinkList ? QSizePolicy::Preferred : QSizePolicy::Expanding);
    QList<BoxShadow> shadows;
    if (listShadows) {
        shadows = *listShadows;
    } else {
        BoxShadow s;
        s.color = WidgetTheme::shadow();
        s.blurRadius = 10;
        shadows << s;
    }
    static_cast<ListPanel *>(m_panel)->style(listMargin.value_or(EdgeInsets{}), listPadding.value_or(EdgeInsets{}),
                                             listColor, listRadius, shadows);
    m_scroll->updateGeometry();
}

ListRowArea *ListPageStateBase::rowWidget(int index) const { return m_rowWidgets.value(index); }

QWidget *ListPageStateBase::buildItem(int index) {
    QWidget *content = buildRowContent(index);
    if (!content)
        content = new QWidget; // the count can be older than the rows during a reload
    auto *row = new ListRowArea(
        content, pressColor, [this, index] { pressRow(index); }, [this, index] { longPress(index); });
    return row;
}

QCoro::Task<void> ListPageStateBase::longPress(int index) {
    const ScreenWork::Ticket self = work().alive();
    Q_EMIT m_paging->listChanged(0);
    auto task = longPressRow(index);
    if (co_await self(std::move(task)) && m_paging)
        Q_EMIT m_paging->listChanged(0);
}

void ListPageStateBase::rebuildList(int from) {
    if (!m_scroll)
        return;
    styleList();
    static_cast<Slot *>(m_side)->set(buildListSideWidget());
    static_cast<Slot *>(m_first)->set(buildListFirstWidget());
    static_cast<Slot *>(m_last)->set(buildListLastWidget());
    const std::optional<int> count = m_paging->count;
    const bool append = count && *count > 0 && !m_empty && from == int(m_rowWidgets.size());
    if (!append) {
        for (ListRowArea *r : std::as_const(m_rowWidgets))
            discard(r);
        m_rowWidgets.clear();
        discard(m_empty);
        m_empty = nullptr;
    }
    if (!count)
        return; // nothing before the first page
    if (*count == 0) {
        if (emptyText) {
            m_empty = new EmptyListWidget(emptyText());
            m_empty->setObjectName(QStringLiteral("emptyList"));
            m_rowsLayout->addWidget(m_empty);
        }
        return;
    }
    for (int i = int(m_rowWidgets.size()); i < rowCount(); ++i) {
        auto *row = static_cast<ListRowArea *>(buildItem(i));
        m_rowsLayout->addWidget(row);
        m_rowWidgets << row;
    }
}

void ListPageStateBase::rebuildFooter() {
    if (!m_footerSlot)
        return;
    m_footer = static_cast<Slot *>(m_footerSlot)->set(new ListFooter(footerParams(false)));
}

void ListPageStateBase::rebuildExcept() {
    if (!m_head)
        return;
    static_cast<Slot *>(m_head)->set(buildListHead());
    static_cast<Slot *>(m_listFooter)->set(buildListFooter());
    static_cast<Slot *>(m_position)->set(buildPositionWidget());
    placeOverlays();
}

void ListPageStateBase::listenScroll() {
    if (!m_scroll)
        return;
    QScrollBar *bar = m_scroll->verticalScrollBar();
    const int pos = bar->value();
    if (pos >= bar->maximum() && m_paging->wantsNextPage())
        loadListData(false);
    if (showBackTop && m_backTop) {
        const double limit = 8.0 * (window() ? window()->height() : height());
        bool show = m_showTop;
        if (pos > limit)
            show = true;
        else if (pos < limit)
            show = false;
        if (show != m_showTop) {
            m_showTop = show;
            m_backTop->setShown(show);
            Q_EMIT scrollChanged();
        }
    }
}

void ListPageStateBase::placeOverlays() {
    if (!m_body)
        return;
    const QRect r = m_body->rect();
    m_band->setGeometry(0, 0, r.width(), qRound(headerBandHeight));
    m_band->lower();
    m_column->setGeometry(r);
    m_position->setGeometry(r);
    m_position->raise();
    maskToChildren(m_position, static_cast<Slot *>(m_position)->get());
    if (m_backTop) {
        m_backTop->move(r.width() - BackTopButton::kSize - 20, r.height() - BackTopButton::kSize - 30);
        m_backTop->raise();
    }
}

void ListPageStateBase::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    placeOverlays();
}

bool ListPageStateBase::eventFilter(QObject *o, QEvent *e) {
    if (o == m_body && e->type() == QEvent::Resize)
        placeOverlays();
    else if (o == m_position && (e->type() == QEvent::LayoutRequest || e->type() == QEvent::Resize))
        QTimer::singleShot(0, m_position, [p = static_cast<Slot *>(m_position)] { maskToChildren(p, p->get()); });
    else if (o == m_content && e->type() == QEvent::LayoutRequest && m_scroll)
        m_scroll->updateGeometry(); // a shrinking list grows with its rows
    return QWidget::eventFilter(o, e);
}

#include "moc_list_page_state.cpp"
