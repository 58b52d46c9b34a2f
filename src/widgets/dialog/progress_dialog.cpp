#include "widgets/dialog/progress_dialog.h"

#include "widgets/common_widget/circular_spinner.h"
#include "widgets/dialog/dialog_route.h"

#include <QBoxLayout>

namespace {
// The spinner on a transparent surface.
QWidget *progress() {
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("progress"));
    auto *lay = new QVBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new CircularSpinner(QColor::fromRgba(0xFFEEA300), 2.5, 40), 0, Qt::AlignCenter);
    return w;
}
} // namespace

bool SimpleProgressDialog::shown() { return s_shown; }

DialogRoute *SimpleProgressDialog::route() { return s_route; }

void SimpleProgressDialog::showProgress(QWidget *context) {
    if (s_shown)
        return;
    s_shown = true;
    DialogRouteOptions o;
    o.barrierDismissible = false;
    o.barrierColor = Qt::transparent;
    o.barrierLabel = QStringLiteral("加载中...");
    o.transitionMs = 300;
    QWidget *host = nullptr;
    if (context)
        if (DialogRoute *r = DialogRoute::of(context))
            host = r->parentWidget();
    s_route = DialogRoute::push(progress(), o, host);
}

void SimpleProgressDialog::dismiss(QWidget *) {
    if (!s_shown)
        return;
    // The spinner's own route is closed, never a dialog that was opened above it.
    if (s_route)
        s_route->pop();
    s_route = nullptr;
    s_shown = false;
}
