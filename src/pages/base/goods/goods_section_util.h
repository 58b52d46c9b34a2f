#pragma once
// Small pieces the goods editor's sections and pickers share.
#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_theme.h"

#include <QLayout>
#include <QLayoutItem>
#include <QWidget>
#include <functional>
#include <optional>

// Removes everything a layout holds (a section rebuilds from its model). The widgets go later:
// the button whose press rebuilt the section may still be in its handler.
inline void goodsSectionClear(QLayout *layout) {
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setParent(nullptr);
            w->deleteLater();
        }
        else if (QLayout *inner = item->layout())
            goodsSectionClear(inner);
        delete item;
    }
}

struct GoodsSectionButton {
    std::optional<QString> text;
    std::optional<int> icon;
    QString tooltip;
    QString name;
    std::optional<TextStyle> style;
    std::optional<QColor> fill;
    std::optional<QColor> border;
    std::optional<double> width;
    std::optional<double> height;
    std::function<void()> onPressed;
    std::function<void()> onLongPress;
};

inline ExIconButton *goodsSectionButton(const GoodsSectionButton &b) {
    ExIconButtonParams p;
    p.text = b.text;
    p.icon = b.icon;
    p.textStyle = b.style;
    p.fillColor = b.fill;
    p.borderColor = b.border;
    if (b.border)
        p.borderWidth = 1;
    p.width = b.width;
    p.height = b.height;
    p.onPressed = b.onPressed;
    p.onLongPress = b.onLongPress;
    if (!b.tooltip.isEmpty())
        p.tooltip = b.tooltip;
    p.skipTraversal = false;
    auto *button = new ExIconButton(p);
    button->setObjectName(b.name);
    return button;
}

// A button of one icon or one text with its press, as the section bars show them.
inline ExIconButton *goodsIconButton(int icon, const QString &name, std::function<void()> onPressed,
                                     const QString &tooltip = {}) {
    GoodsSectionButton b;
    b.icon = icon;
    b.tooltip = tooltip;
    b.name = name;
    b.onPressed = std::move(onPressed);
    return goodsSectionButton(b);
}

inline ExIconButton *goodsTextButton(const QString &text, const QString &name, std::function<void()> onPressed) {
    GoodsSectionButton b;
    b.text = text;
    b.name = name;
    b.onPressed = std::move(onPressed);
    return goodsSectionButton(b);
}
