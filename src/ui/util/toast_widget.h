#pragma once
// The toast on screen: a label over the host widget. The core's Toast asks for it through
// DialogHooks; ToastWidget::install() answers those hooks.
#include "util/toast.h"

#include <QString>
#include <optional>

class QWidget;
class QLabel;

class ToastWidget {
public:
    // Answers the core's toast hooks with this widget.
    static void install();
    // Where toasts are shown: the frame installs itself; without a host toasts are dropped.
    static void setHost(QWidget *host);
    static QWidget *host();
    static void show(const std::optional<QString> &text, int duration = 4000,
                     std::optional<ToastPosition> position = std::nullopt);
    static void dismissAll();
    // Shows a widget as a toast at the centre of the host (the busy overlay), first dismissing
    // every other toast when asked; it ends with the next dismissAll or after `duration`.
    static QWidget *showWidget(QWidget *widget, int duration, bool dismissOthers = true);
    // The toast now on screen (tests and dialogs).
    static QLabel *current();
};
