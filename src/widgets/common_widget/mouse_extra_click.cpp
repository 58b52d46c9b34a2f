#include "widgets/common_widget/mouse_extra_click.h"

#include "widgets/common_widget/subtree_watcher.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QMouseEvent>

MouseExtraClick::MouseExtraClick(QWidget *child, Callback onDoubleTap, Callback onSecondaryTap, QVariant item,
                                 std::function<qint64()> clock_, QWidget *parent)
    : QWidget(parent), m_onDoubleTap(std::move(onDoubleTap)), m_onSecondaryTap(std::move(onSecondaryTap)),
      m_item(std::move(item)) {
    clock = clock_ ? std::move(clock_) : [] { return QDateTime::currentMSecsSinceEpoch(); };
    m_lastPress = clock();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (child)
        lay->addWidget(child);
    new SubtreeWatcher(this, [this](QWidget *w, QEvent *e) { return handle(w, e); });
}

bool MouseExtraClick::handle(QWidget *w, QEvent *e) {
    // A second click arrives as a press and then a double-click event; the press is enough.
    if (e->type() != QEvent::MouseButtonPress)
        return false;
    auto *me = static_cast<QMouseEvent *>(e);
    // One press is seen once, however far it propagates up the children (each step is a copy
    // of the event with the same time stamp).
    if (m_seenAny && me->timestamp() == m_lastTimestamp)
        return false;
    m_seenAny = true;
    m_lastTimestamp = me->timestamp();
    if (me->buttons() == Qt::RightButton && me->device() && me->device()->type() == QInputDevice::DeviceType::Mouse) {
        if (m_onSecondaryTap)
            m_onSecondaryTap(me);
        return false;
    }
    const qint64 now = clock();
    if (now - m_lastPress < kDoubleTapMs && m_onDoubleTap && m_lastItem == m_item)
        m_onDoubleTap(me);
    m_lastPress = now;
    m_lastItem = m_item;
    return false;
}

#include "moc_mouse_extra_click.cpp"
