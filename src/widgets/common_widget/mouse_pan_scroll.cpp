#include "widgets/common_widget/mouse_pan_scroll.h"

#include "util/device_utils.h"

#include <QBoxLayout>
#include <algorithm>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>

MousePanScroll::MousePanScroll(QAbstractScrollArea *child, QList<KeyType> keyTypes, Qt::Orientation orientation,
                               QWidget *parent)
    : QWidget(parent), m_view(child), m_keyTypes(std::move(keyTypes)), m_orientation(orientation) {
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(child);
    m_anim = new QPropertyAnimation(this);
    m_anim->setPropertyName("value");
    m_pan.onStart = [this] { m_anim->stop(); };
    m_pan.onUpdate = [this](QPointF d) { dragUpdate(d); };
    m_pan.onEnd = [this](QPointF v) { dragEnd(v); };
    new SubtreeWatcher(child->viewport(), [this](QWidget *w, QEvent *e) { return m_pan.handle(w, e); });
    if (DeviceUtils::isDesktop())
        child->installEventFilter(this);
}

QScrollBar *MousePanScroll::scrollBar() const {
    if (!m_view)
        return nullptr;
    return m_orientation == Qt::Vertical ? m_view->verticalScrollBar() : m_view->horizontalScrollBar();
}

void MousePanScroll::dragUpdate(QPointF delta) {
    if (auto *bar = scrollBar()) {
        // Each view follows the movement along its own axis.
        const double d = m_orientation == Qt::Vertical ? delta.y() : delta.x();
        const double wanted = bar->value() - d;
        // What goes beyond the start is the pull; moving back takes it back first.
        if (wanted < bar->minimum())
            m_pull += bar->minimum() - wanted;
        else if (d < 0)
            m_pull = std::max(0.0, m_pull + d);
        bar->setValue(qRound(wanted));
    }
}

void MousePanScroll::dragEnd(QPointF velocity) {
    const bool pulled = m_pull >= kPullDistance;
    m_pull = 0;
    if (pulled)
        Q_EMIT pulledAtStart();
    auto *bar = scrollBar();
    if (!bar)
        return;
    const double along = m_orientation == Qt::Vertical ? velocity.y() : velocity.x();
    const double across = m_orientation == Qt::Vertical ? velocity.x() : velocity.y();
    if (std::abs(along) <= std::abs(across))
        return;
    double target = bar->value() - along / 2;
    if (target < 0)
        target = 0;
    else if (target > bar->maximum())
        target = bar->maximum() + 50;
    const int ms = along == 0 ? 0 : int(std::min(std::abs(along), 600.0));
    animateTo(target, ms, QEasingCurve::OutCirc);
}

void MousePanScroll::animateTo(double target, int ms, QEasingCurve::Type curve) {
    auto *bar = scrollBar();
    if (!bar)
        return;
    m_lastTarget = target;
    m_lastDuration = ms;
    m_anim->stop();
    m_anim->setTargetObject(bar);
    m_anim->setStartValue(bar->value());
    // The scroll bar settles at its ends, as the physics do.
    m_anim->setEndValue(int(std::clamp(target, double(bar->minimum()), double(bar->maximum()))));
    m_anim->setDuration(std::max(0, ms));
    m_anim->setEasingCurve(curve);
    m_anim->start();
}

bool MousePanScroll::handleKey(QKeyEvent *e) {
    auto *bar = scrollBar();
    if (!bar || m_orientation != Qt::Vertical)
        return false;
    const int key = e->key();
    const double offset = bar->value();
    if (m_keyTypes.contains(KeyType::Arrow) && key == Qt::Key_Down)
        animateTo(offset + 200, 200, QEasingCurve::OutCubic);
    else if (m_keyTypes.contains(KeyType::Arrow) && key == Qt::Key_Up)
        animateTo(offset - 200, 200, QEasingCurve::OutCubic);
    else if (m_keyTypes.contains(KeyType::Page) && key == Qt::Key_PageUp)
        animateTo(offset - 500, 200, QEasingCurve::OutCubic);
    else if (m_keyTypes.contains(KeyType::Page) && key == Qt::Key_PageDown)
        animateTo(offset + 500, 200, QEasingCurve::OutCubic);
    else if (m_keyTypes.contains(KeyType::Home) && key == Qt::Key_Home)
        animateTo(bar->minimum(), 500, QEasingCurve::OutCubic);
    else if (m_keyTypes.contains(KeyType::Home) && key == Qt::Key_End)
        animateTo(bar->maximum(), 500, QEasingCurve::OutCubic);
    else
        return false;
    return true;
}

bool MousePanScroll::eventFilter(QObject *o, QEvent *e) {
    if (o == m_view && e->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(e);
        if (handleKey(ke)) {
            // Scrolled here; the key still goes on to the enclosing handlers (not to the
            // view's own stepping, which would scroll twice).
            if (QWidget *p = parentWidget()) {
                QKeyEvent copy(ke->type(), ke->key(), ke->modifiers(), ke->text(), ke->isAutoRepeat(), ke->count());
                QCoreApplication::sendEvent(p, &copy);
            }
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

MousePanScrollView::MousePanScrollView(QWidget *child, MousePanScrollViewParams params, QWidget *parent)
    : MousePanScroll(new QScrollArea, {KeyType::Page}, params.direction, parent) {
    auto *area = scrollArea();
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(params.direction == Qt::Vertical ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    area->setVerticalScrollBarPolicy(params.direction == Qt::Vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("scrollContent"));
    holder->setAutoFillBackground(false);
    auto *lay = new QBoxLayout(params.direction == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, holder);
    lay->setContentsMargins(params.padding.value_or(EdgeInsets{}).margins());
    lay->addWidget(child);
    lay->addStretch();
    area->setWidget(holder);
    area->viewport()->setAutoFillBackground(false);
}

QScrollArea *MousePanScrollView::scrollArea() const { return qobject_cast<QScrollArea *>(scrollView()); }

#include "moc_mouse_pan_scroll.cpp"
