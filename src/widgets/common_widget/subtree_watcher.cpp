#include "widgets/common_widget/subtree_watcher.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>

SubtreeWatcher::SubtreeWatcher(QWidget *root, Handler handler) : QObject(root), m_root(root), m_handler(std::move(handler)) {
    watch(root);
}

void SubtreeWatcher::watch(QWidget *w) {
    if (!w)
        return;
    w->installEventFilter(this);
    for (QWidget *c : w->findChildren<QWidget *>())
        c->installEventFilter(this);
}

bool SubtreeWatcher::eventFilter(QObject *o, QEvent *e) {
    if (e->type() == QEvent::ChildAdded) {
        if (auto *w = qobject_cast<QWidget *>(static_cast<QChildEvent *>(e)->child()))
            watch(w);
        return false;
    }
    // Only pointer input is passed on (never the events of a subtree being torn down).
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || !m_handler)
        return false;
    return m_handler(w, e);
}

void PanTracker::addSample(qint64 ms, QPointF pos) {
    m_samples.emplace_back(ms, pos);
    while (!m_samples.empty() && ms - m_samples.front().first > 100)
        m_samples.pop_front();
}

QPointF PanTracker::velocity() const {
    if (m_samples.size() < 2)
        return {};
    const auto &[t0, p0] = m_samples.front();
    const auto &[t1, p1] = m_samples.back();
    if (t1 <= t0)
        return {};
    return (p1 - p0) * (1000.0 / double(t1 - t0));
}

bool PanTracker::isCancel(const QEvent *e) {
    return e->type() == QEvent::MouseButtonRelease &&
           static_cast<const QMouseEvent *>(e)->globalPosition() == QPointF(kCancelPos, kCancelPos);
}

bool PanTracker::handle(QWidget *receiver, QEvent *e) {
    if (m_cancelling)
        return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() != Qt::LeftButton)
            return false;
        m_down = true;
        m_active = false;
        m_start = m_last = me->globalPosition();
        m_pressed = receiver;
        m_clock.start();
        m_samples.clear();
        addSample(0, m_start);
        return false;
    }
    case QEvent::MouseMove: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (!m_down || !(me->buttons() & Qt::LeftButton))
            return false;
        const QPointF pos = me->globalPosition();
        addSample(m_clock.elapsed(), pos);
        if (!m_active) {
            const QPointF d = pos - m_start;
            if (std::hypot(d.x(), d.y()) <= kSlop)
                return false;
            m_active = true;
            // The element under the press loses it: a drag is never a tap.
            if (m_pressed) {
                QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(kCancelPos, kCancelPos),
                                   QPointF(kCancelPos, kCancelPos), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                m_cancelling = true;
                QCoreApplication::sendEvent(m_pressed, &cancel);
                m_cancelling = false;
            }
            if (onStart)
                onStart();
        }
        const QPointF delta = pos - m_last;
        m_last = pos;
        if (onUpdate)
            onUpdate(delta);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(e);
        if (me->button() != Qt::LeftButton || !m_down)
            return false;
        m_down = false;
        const bool was = m_active;
        m_active = false;
        if (was) {
            addSample(m_clock.elapsed(), me->globalPosition());
            if (onEnd)
                onEnd(velocity());
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}

#include "moc_subtree_watcher.cpp"
