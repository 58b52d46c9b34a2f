#include "util/toast.h"

void Toast::show(const std::optional<QString> &text, int duration, std::optional<ToastPosition> position) {
    if (!text || !DialogHooks::showToast)
        return;
    DialogHooks::showToast(ToastRequest{*text, duration, position});
}

void Toast::dismissAll() {
    if (DialogHooks::dismissToasts)
        DialogHooks::dismissToasts();
}
