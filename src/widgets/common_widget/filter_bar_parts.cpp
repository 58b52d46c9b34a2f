#include "widgets/common_widget/filter_bar_parts.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_theme.h"

#include <QLabel>

QLabel *filterHeading(const QString &text) {
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(textStyle(13, QColor(), true).font());
    l->setContentsMargins(10, 10, 10, 4);
    return l;
}

ExIconButton *filterBarButton(int icon, std::optional<QString> text, const QString &tooltip,
                              std::function<void()> onPressed) {
    ExIconButtonParams p;
    p.icon = icon;
    p.text = std::move(text);
    p.iconSize = 20;
    p.padding = EdgeInsets::symmetric(6, 4);
    p.onPressed = std::move(onPressed);
    p.skipTraversal = false; // the panel is used from the keyboard too: Tab, then Enter or Space
    if (!tooltip.isEmpty())
        p.tooltip = tooltip;
    return new ExIconButton(p);
}
