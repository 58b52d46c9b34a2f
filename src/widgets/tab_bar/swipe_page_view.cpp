#include "widgets/tab_bar/swipe_page_view.h"

#include "widgets/tab_bar/scroll_page_bar.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {
// Movement before a press counts as a drag, and how much more sideways than upright it must be.
constexpr double kSpvDragStart = 12;
constexpr double kSpvSideways = 2;
} // namespace

SwipePageView::SwipePageView(PageController *controller, int count, std::function<QWidget *(int)> build, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_count(std::max(1, count)), m_build(std::move(build)) {
    setObjectName(QStringLiteral("swipePageView"));
    setFocusPolicy(Qt::StrongFocus);
    installEventFilter(this);
    if (m_controller) {
        m_pos = m_controller->page().value_or(m_controller->initialPage());
        connect(m_controller, &PageController::changed, this, [this] {
            const std::optional<double> page = m_controller ? m_controller->page() : std::nullopt;
            if (page && *page != m_pos) {
                m_pos = std::clamp(*page, 0.0, double(m_count - 1));
                place();
            }
        });
        // A jump (a press on the strip, a new scope) supersedes a settling swipe.
        connect(m_controller, &PageController::jumped, this, [this] {
            if (m_settle)
                m_settle->stop();
        });
    }
    m_pos = std::clamp(m_pos, 0.0, double(m_count - 1));
}

int SwipePageView::currentPage() const { return std::clamp(int(std::lround(m_pos)), 0, m_count - 1); }

void SwipePageView::setCount(int count) {
    m_count = std::max(1, count);
    for (auto it = m_pages.begin(); it != m_pages.end();) {
        if (it.key() >= m_count) {
            it.value()->hide();
            it.value()->deleteLater();
            it = m_pages.erase(it);
        } else {
            ++it;
        }
    }
    m_pos = std::clamp(m_pos, 0.0, double(m_count - 1));
    place();
}

void SwipePageView::setSwipeEnabled(bool on) {
    m_swipe = on;
    if (!on)
        m_dragging = false;
}

void SwipePageView::showPage(int page) {
    if (m_settle)
        m_settle->stop();
    m_pos = std::clamp(page, 0, m_count - 1);
    place();
}

void SwipePageView::rebuildPages() {
    for (QWidget *w : std::as_const(m_pages)) {
        w->hide();
        w->deleteLater(); // it may hold the control whose handler runs now
    }
    m_pages.clear();
    place();
}

void SwipePageView::dragTo(double pos) {
    pos = std::clamp(pos, 0.0, double(m_count - 1));
    // The controller tells every follower, this view included.
    if (m_controller && m_controller->page())
        m_controller->setPage(pos);
    if (pos != m_pos) {
        m_pos = pos;
        place();
    }
}

void SwipePageView::settleTo(int page, int ms) {
    page = std::clamp(page, 0, m_count - 1);
    if (m_settle)
        m_settle->stop();
    if (ms <= 0 || double(page) == m_pos) {
        dragTo(page);
        return;
    }
    if (!m_settle) {
        m_settle = new QVariantAnimation(this);
        m_settle->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_settle, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { dragTo(v.toDouble()); });
    }
    disconnect(m_settle, &QVariantAnimation::finished, this, nullptr);
    // The end lands exactly on the page, so the strip reports it as settled.
    connect(m_settle, &QVariantAnimation::finished, this, [this, page] { dragTo(page); });
    m_settle->setDuration(ms);
    m_settle->setStartValue(m_pos);
    m_settle->setEndValue(double(page));
    m_settle->start();
}

QWidget *SwipePageView::pageAt(int page) {
    if (QWidget *w = m_pages.value(page))
        return w;
    QWidget *w = m_build ? m_build(page) : nullptr;
    if (!w)
        w = new QWidget;
    w->setParent(this);
    watch(w);
    m_pages.insert(page, w);
    return w;
}

void SwipePageView::watch(QWidget *w) {
    w->installEventFilter(this);
    for (QWidget *child : w->findChildren<QWidget *>())
        child->installEventFilter(this);
}

void SwipePageView::place() {
    const int first = std::max(0, int(std::floor(m_pos)));
    const int last = std::min(m_count - 1, int(std::ceil(m_pos)));
    for (auto it = m_pages.cbegin(); it != m_pages.cend(); ++it)
        if (it.key() < first || it.key() > last)
            it.value()->hide();
    for (int i = first; i <= last; ++i) {
        QWidget *w = pageAt(i);
        w->setGeometry(int(std::lround((i - m_pos) * width())), 0, width(), height());
        w->show();
    }
}

void SwipePageView::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    place();
}

void SwipePageView::keyPressEvent(QKeyEvent *e) {
    if (m_swipe && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) && e->modifiers() == Qt::NoModifier) {
        settleTo(currentPage() + (e->key() == Qt::Key_Right ? 1 : -1));
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool SwipePageView::eventFilter(QObject *o, QEvent *e) {
    switch (e->type()) {
    case QEvent::ChildAdded: {
        // Content built later (a card list filled in place) is watched as well.
        auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(e)->child());
        if (child && o != this)
            watch(child);
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() != Qt::LeftButton)
            break;
        m_pressed = true;
        m_dragging = false;
        m_pressAt = me->globalPosition();
        m_pressPos = m_pos;
        if (o == this) {
            e->accept(); // the drag's moves come here
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (!m_pressed || !(me->buttons() & Qt::LeftButton) || width() <= 0)
            break;
        const QPointF d = me->globalPosition() - m_pressAt;
        if (!m_dragging) {
            if (!m_swipe || std::abs(d.x()) < kSpvDragStart || std::abs(d.x()) < kSpvSideways * std::abs(d.y()))
                break;
            m_dragging = true;
            if (m_settle)
                m_settle->stop();
        }
        dragTo(m_pressPos - d.x() / width());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() != Qt::LeftButton || !m_pressed)
            break;
        m_pressed = false;
        if (!m_dragging)
            break;
        m_dragging = false;
        const double moved = m_pos - m_pressPos;
        const int from = int(std::lround(m_pressPos));
        int to = from;
        if (moved > kTurnShare)
            to = std::max(from + 1, int(std::lround(m_pos)));
        else if (moved < -kTurnShare)
            to = std::min(from - 1, int(std::lround(m_pos)));
        settleTo(to);
        return true; // a drag is no tap on what lies under it
    }
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

#include "moc_swipe_page_view.cpp"
