#include "widgets/list/context_menu_entry.h"

#include "widgets/list/context_menu.h"

#include <QMouseEvent>

ContextMenuEntry::ContextMenuEntry(const QString &text, std::function<void()> action, std::optional<QColor> color,
                                   Qt::MouseButtons buttons)
    : QLabel(text), m_action(std::move(action)), m_buttons(buttons)
{
    QFont f = font();
    f.setPointSizeF(13 * 0.75);
    setFont(f);
    setFixedHeight(35);
    setContentsMargins(12, 0, 12, 0);
    setCursor(Qt::PointingHandCursor);
    if (color)
        setStyleSheet(QStringLiteral("color:%1;").arg(color->name()));
}

void ContextMenuEntry::trigger()
{
    // The menu closes first; the entry goes with it.
    auto action = m_action;
    if (auto *route = ModalRoute::of(this))
        route->pop();
    if (action)
        action();
}

void ContextMenuEntry::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_buttons & e->button())
        trigger();
}
