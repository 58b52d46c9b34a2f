#pragma once
// The shop pages' plain buttons: an icon, a caption or both, the task a press runs (the button
// stays disabled until it ends) and the name the tests find it by.
#include "widgets/button/ex_icon_button.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

inline ExIconButton *mallTaskButton(std::optional<int> icon, std::optional<QString> text,
                                    std::function<QCoro::Task<void>()> task, const QString &name) {
    ExIconButtonParams p;
    p.icon = icon;
    p.text = std::move(text);
    p.onPressedTask = std::move(task);
    auto *b = new ExIconButton(std::move(p));
    b->setObjectName(name);
    return b;
}
