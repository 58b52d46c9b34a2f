#include "widgets/common_widget/mouse_moved_title.h"

#include "util/device_utils.h"
#include "util/env.h"
#include "widgets/dialog/dialog_route.h"

#include <QBoxLayout>
#include <QMouseEvent>

void moveEnclosingWindow(QWidget *w, double dx, double dy) {
    if (auto *route = DialogRoute::of(w))
        route->moveWindowBy(dx, dy);
}

void closeEnclosingWindow(QWidget *w) {
    // Through the route's guard, as every other close: unsaved input asks first.
    if (auto *route = DialogRoute::of(w))
        route->maybePop();
}

MouseMovedTitle::MouseMovedTitle(QWidget *child, Qt::Alignment alignment, EdgeInsets padding, QWidget *parent)
    : QWidget(parent), m_child(child), m_active(DeviceUtils::isDesktop() && ENV::isDesktop) {
    setObjectName(QStringLiteral("MouseMovedTitle"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(m_active ? padding.margins() : QMargins());
    if (child) {
        // A child that wants the whole width gets it; others sit by the alignment.
        Qt::Alignment a = m_active ? alignment : Qt::Alignment{};
        if (child->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag)
            a &= ~Qt::AlignHorizontal_Mask;
        lay->addWidget(child, 1, a);
    }
    if (!m_active)
        return;
    setSizePolicy(QSizePolicy::Expanding, sizePolicy().verticalPolicy());
    m_pan.onUpdate = [this](QPointF d) { moveEnclosingWindow(this, d.x(), d.y()); };
    new SubtreeWatcher(this, [this](QWidget *w, QEvent *e) { return handle(w, e); });
}

bool MouseMovedTitle::handle(QWidget *w, QEvent *e) {
    if (e->type() == QEvent::MouseButtonPress) {
        auto *me = static_cast<QMouseEvent *>(e);
        // Exactly the secondary button of a mouse.
        if (me->buttons() == Qt::RightButton && me->device() &&
            me->device()->type() == QInputDevice::DeviceType::Mouse) {
            closeEnclosingWindow(this);
            return true;
        }
    }
    return m_pan.handle(w, e);
}

#include "moc_mouse_moved_title.cpp"
