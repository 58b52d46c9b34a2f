#include "widgets/common_widget/mouse_extra_click.h"

#include "widgets/common_widget/subtree_watcher.h"

#include <QBoxLayout>
#include <QDateTime>
#include <QMouseEvent>

MouseExtraClick::MouseExtraClick(QWidget *child, Callback onDoubleTap, Callback onSecondaryTap, QVariant item,
                                 QWidget *parent)
    : QWidget(parent), m_onDoubleTap(std::move(onDoubleTap)), m_onSecondaryTap(std::move(onSecondaryTap)),
      m_item(std::move(item)) {
    clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
    m_lastPress = clock();
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (child)
        lay->addWidget(child);
    new SubtreeWatcher(this, [this](QWidget *w, QEvent *e) { return handle(w, e); });
}

bool MouseExtraClick::handle(QWidget *w, QEvent *e) {
    if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick)
        return false;
    auto *me = static_cast<QMouseEvent *>(e);
    // One press is seen once, however far it propagates up the children.
    if (e == m_lastEvent && me->timestamp() == m_lastTimestamp)
        return false;
    m_lastEvent = e;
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
