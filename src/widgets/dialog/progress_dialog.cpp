#include "widgets/dialog/progress_dialog.h"

#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/common_widget/circular_spinner.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/number_progress.h"
#include "widgets/widget_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <utility>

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

CancellableProgress::CancellableProgress(const QString &text) {
    setObjectName(QStringLiteral("cancellableProgress"));
    setFixedWidth(320);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(20, 16, 20, 12);
    m_text = new QLabel(text);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    lay->addWidget(m_text);
    m_bar = new NumberProgress(0, WidgetTheme::primary());
    lay->addWidget(m_bar);
    ExIconButtonParams p;
    p.text = tt(QStringLiteral("取消"));
    p.skipTraversal = false;
    p.onPressed = [this] { cancel(); };
    auto *b = new ExIconButton(p);
    b->setObjectName(QStringLiteral("progressCancel"));
    m_cancel = b;
    lay->addWidget(b, 0, Qt::AlignHCenter);
    setAutoFillBackground(true);
}

CancellableProgress *CancellableProgress::open(const QString &text) {
    auto *panel = new CancellableProgress(text);
    DialogRouteOptions o;
    o.barrierDismissible = false;
    o.escapeCloses = true; // asks willPop below, which cancels instead of closing
    DialogRoute *route = DialogRoute::push(panel, o);
    // Escape (or any request to leave) stops the job; the panel closes when the job ends.
    QPointer<CancellableProgress> shown(panel);
    route->willPop = [shown] {
        if (shown)
            shown->cancel();
        return false;
    };
    return panel;
}

void CancellableProgress::setProgress(qint64 done, qint64 total) {
    m_bar->setValue(total > 0 ? double(done) / double(total) : 0);
}

void CancellableProgress::setText(const QString &text) { m_text->setText(text); }

QString CancellableProgress::text() const { return m_text->text(); }

void CancellableProgress::cancel() {
    if (m_cancelled)
        return;
    m_cancelled = true;
    m_cancel->setEnabled(false);
    if (onCancel)
        onCancel();
}

void CancellableProgress::close() {
    if (DialogRoute *route = DialogRoute::of(this)) {
        route->willPop = nullptr;
        route->pop();
    }
}

bool CancellableSteps::step(const QString &text, qint64 done, qint64 total, bool stoppable) {
    if (!std::exchange(m_opened, true))
        m_shown = CancellableProgress::open(text);
    CancellableProgress *p = m_shown;
    if (!p)
        return false;
    p->setText(text);
    p->setProgress(done, total);
    if (!stoppable)
        p->cancelButton()->setEnabled(false);
    return !p->isCancelled();
}

void CancellableSteps::end() {
    if (m_shown)
        m_shown->close();
    m_shown = nullptr;
}

#include "moc_progress_dialog.cpp"
