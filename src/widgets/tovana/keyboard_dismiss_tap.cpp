#include "widgets/tovana/keyboard_dismiss_tap.h"

#include "util/device_utils.h"
#include "widgets/common_widget/subtree_watcher.h"

#include <QApplication>
#include <QBoxLayout>

KeyboardDismissTap::KeyboardDismissTap(QWidget *child, QWidget *parent) : QWidget(parent) {
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (child)
        lay->addWidget(child);
    new SubtreeWatcher(this, [this](QWidget *w, QEvent *e) { return handle(w, e); });
}

bool KeyboardDismissTap::tap() {
    if (!DeviceUtils::isPad())
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == this)
        return false;
    focus->clearFocus();
    return true;
}

bool KeyboardDismissTap::handle(QWidget *, QEvent *e) {
    if (e->type() == QEvent::MouseButtonRelease)
        tap();
    return false;
}

#include "moc_keyboard_dismiss_tap.cpp"
