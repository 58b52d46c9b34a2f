#include "util/toast.h"

void Toast::show(const std::optional<QString> &text, int duration, std::optional<ToastPosition> position) {
    if (!text || !DialogHooks::showToast)
        return;
    DialogHooks::showToast(ToastRequest{*text, duration, position});
}

void Toast::showInPlace(const QString &text, int duration) {
    if (!DialogHooks::showToast)
        return;
    ToastRequest r{text, duration, std::nullopt};
    r.keepFocus = true;
    DialogHooks::showToast(std::move(r));
}

void Toast::dismissAll() {
    if (DialogHooks::dismissToasts)
        DialogHooks::dismissToasts();
}
