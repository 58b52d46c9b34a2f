#pragma once
// A short message over the window. At most one is shown; a new one replaces it. The core
// only asks for it: the UI shows it through DialogHooks (the widget side is ToastWidget).
#include "util/dialog_hooks.h"

#include <QString>
#include <optional>

class Toast {
public:
    static void show(const std::optional<QString> &text, int duration = 4000,
                     std::optional<ToastPosition> position = std::nullopt);
    static void dismissAll();
};
