#pragma once
// A spinner over the frame; one at a time in the whole process.
#include <QPointer>

class QWidget;
class DialogRoute;

class SimpleProgressDialog {
public:
    static void showProgress(QWidget *context);
    // Closes the spinner (only the spinner, whatever is shown above it).
    static void dismiss(QWidget *context);
    static bool shown();
    static DialogRoute *route();

private:
    static inline bool s_shown = false;
    static inline QPointer<DialogRoute> s_route;
};
