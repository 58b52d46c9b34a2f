#include "widgets/dialog/dialog_route.h"

#include "main/my_app.h"
#include "ui/util/toast_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

void RouteCompletion::complete(const QVariant &v) {
    if (done)
        return;
    done = true;
    value = v;
    auto ws = std::move(waiters);
    waiters.clear();
    for (auto h : ws)
        h.resume();
}

namespace {
QList<QPointer<DialogRoute>> &routes() {
    static QList<QPointer<DialogRoute>> list;
    return list;
}
} // namespace

// While a route is open, keys and shortcuts meant for the screens under it are held back.
class ModalGuard : public QObject {
public:
    static ModalGuard *instance() {
        static ModalGuard *g = [] {
            auto *guard = new ModalGuard;
            qApp->installEventFilter(guard);
            QObject::connect(qApp, &QApplication::focusChanged, guard, &ModalGuard::keepFocusOnTop);
            return guard;
        }();
        return g;
    }

    // A screen under the open route may still ask for the focus (a late answer, a timer): it is
    // given back to where the user was on top once every listener of this change has seen it (a
    // change made inside the signal would hand the later listeners a stale widget).
    void keepFocusOnTop(QWidget *old, QWidget *now) {
        DialogRoute *top = DialogRoute::top();
        if (!top || !now)
            return;
        if (now == top || top->isAncestorOf(now)) {
            m_lastOnTop = now;
            return;
        }
        if (!heldBack(top, now))
            return;
        if (old && (old == top || top->isAncestorOf(old)))
            m_lastOnTop = old;
        QTimer::singleShot(0, this, [this] {
            DialogRoute *onTop = DialogRoute::top();
            QWidget *f = QApplication::focusWidget();
            if (!onTop || !f || !heldBack(onTop, f))
                return;
            if (QWidget *back = lastOnTop(onTop))
                back->setFocus(Qt::OtherFocusReason);
            else
                onTop->focusFirst();
        });
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        const auto t = e->type();
        if (t != QEvent::KeyPress && t != QEvent::KeyRelease && t != QEvent::ShortcutOverride && t != QEvent::Shortcut)
            return false;
        DialogRoute *top = DialogRoute::top();
        if (!top)
            return false;
        QWidget *w = nullptr;
        if (auto *sc = qobject_cast<QShortcut *>(o))
            w = qobject_cast<QWidget *>(sc->parent());
        else
            w = qobject_cast<QWidget *>(o);
        if (!w || !heldBack(top, w))
            return false;
        if (t == QEvent::KeyPress) {
            // A key typed while the screen below held the focus goes where the user was on top.
            if (QWidget *back = lastOnTop(top)) {
                back->setFocus(Qt::OtherFocusReason);
                QCoreApplication::sendEvent(back, e);
                return true;
            }
            top->setFocus(Qt::OtherFocusReason);
            // Escape still reaches the route: a focus left under it must not keep it open.
            if (static_cast<QKeyEvent *>(e)->key() == Qt::Key_Escape)
                QCoreApplication::sendEvent(top, e);
        }
        return true;
    }

private:
    // Only what lies under the route on its own frame is held back.
    static bool heldBack(const DialogRoute *top, const QWidget *w) {
        const QWidget *host = top->parentWidget();
        return host && w != top && !top->isAncestorOf(w) && (host == w || host->isAncestorOf(w));
    }
    QWidget *lastOnTop(const DialogRoute *top) const {
        QWidget *w = m_lastOnTop;
        return w && (w == top || top->isAncestorOf(w)) && w->isVisible() && w->isEnabled() ? w : nullptr;
    }

    QPointer<QWidget> m_lastOnTop;
};

QWidget *DialogRoute::defaultHost() {
    if (auto *app = MyApp::instance())
        return app;
    if (auto *h = ToastWidget::host())
        return h;
    return QApplication::activeWindow();
}

DialogStackNotifier &DialogStackNotifier::instance() {
    // Never destroyed: routes may still close while the process ends.
    static auto *notifier = new DialogStackNotifier;
    return *notifier;
}

DialogRoute *DialogRoute::push(QWidget *content, const DialogRouteOptions &options, QWidget *host) {
    if (!host)
        host = defaultHost();
    auto *route = new DialogRoute(content, options, host);
    if (!host) {
        qWarning("dialog asked for before the application frame exists");
        route->pop();
        return route;
    }
    ModalGuard::instance();
    routes().append(route);
    route->show();
    route->raise();
    route->relayout();
    // A page that chose its own focus while being shown keeps it.
    const QWidget *chosen = QApplication::focusWidget();
    if (!chosen || !route->isAncestorOf(chosen))
        route->focusFirst();
    Q_EMIT DialogStackNotifier::instance().changed();
    return route;
}

DialogRoute *DialogRoute::of(const QWidget *w) {
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (auto *r = qobject_cast<DialogRoute *>(const_cast<QWidget *>(p)))
            return r;
    return nullptr;
}

QList<DialogRoute *> DialogRoute::stack() {
    QList<DialogRoute *> out;
    for (const auto &r : routes())
        if (r && !r->m_closed)
            out.append(r);
    return out;
}

DialogRoute *DialogRoute::top() {
    const auto s = stack();
    return s.isEmpty() ? nullptr : s.last();
}

DialogRoute::DialogRoute(QWidget *content, const DialogRouteOptions &options, QWidget *host)
    : QWidget(host), m_host(host), m_content(content), m_opts(options),
      m_completion(std::make_shared<RouteCompletion>()) {
    setObjectName(QStringLiteral("DialogRoute"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_NoMousePropagation);
    if (!options.barrierLabel.isEmpty())
        setAccessibleName(options.barrierLabel);
    m_previousFocus = QApplication::focusWidget();
    if (content) {
        content->setParent(this);
        content->installEventFilter(this);
        content->show();
    }
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }
}

DialogRoute::~DialogRoute() {
    const bool wasOpen = routes().contains(this);
    routes().removeAll(this);
    routes().removeAll(nullptr);
    if (wasOpen)
        Q_EMIT DialogStackNotifier::instance().changed();
    if (!m_completion->done) {
        auto c = m_completion;
        QTimer::singleShot(0, qApp, [c] { c->complete(QVariant()); });
    }
}

QCoro::Task<QVariant> DialogRoute::result() {
    // The awaiter holds a plain pointer: `c` keeps the completion alive (g++ 12 may destroy
    // temporaries of a co_await expression twice, so none of them owns anything).
    struct Awaiter {
        RouteCompletion *c;
        bool await_ready() const noexcept { return c->done; }
        void await_suspend(std::coroutine_handle<> h) { c->waiters.push_back(h); }
        QVariant await_resume() const { return c->value; }
    };
    const std::shared_ptr<RouteCompletion> c = m_completion;
    Awaiter awaiter{c.get()};
    QVariant v = co_await awaiter;
    co_return v;
}

void DialogRoute::pop(const QVariant &value) {
    if (m_closed)
        return;
    m_closed = true;
    const bool hadFocus = isAncestorOf(QApplication::focusWidget()) || hasFocus();
    hide();
    routes().removeAll(this);
    Q_EMIT DialogStackNotifier::instance().changed();
    if (hadFocus) {
        // Back to the control the user was on, when it is still there under the next route;
        // the first field only when it is gone.
        DialogRoute *below = top();
        QWidget *back = m_previousFocus;
        const bool usable = back && back->isVisible() && back->isEnabled() && !isAncestorOf(back);
        if (usable && (!below || below->isAncestorOf(back)))
            back->setFocus(Qt::OtherFocusReason);
        else if (below)
            below->focusFirst();
    }
    // The awaiting caller resumes from the event loop, not inside the handler that closed.
    auto c = m_completion;
    QTimer::singleShot(0, qApp, [c, value] { c->complete(value); });
    deleteLater();
}

bool DialogRoute::maybePop() {
    if (m_closed)
        return false;
    if (willPop && !willPop())
        return m_closed;
    pop();
    return true;
}

QSize DialogRoute::windowSize() const {
    const QSize area = size();
    if (m_opts.maxWindow)
        return area;
    const double w = m_opts.width.value_or(std::clamp(area.width() * 0.4, 468.0, 688.0));
    const double h = m_opts.height.value_or(area.height() * 0.9);
    return QSize(qRound(w), qRound(h));
}

QRect DialogRoute::contentRect() const { return m_content ? m_content->geometry() : QRect(); }

QPointF DialogRoute::windowPos() const {
    if (m_windowPos)
        return *m_windowPos;
    const QSize s = windowSize();
    return QPointF((width() - s.width()) / 2.0, (height() - s.height()) / 2.0);
}

void DialogRoute::moveWindowBy(double dx, double dy) {
    if (m_opts.kind != DialogRouteOptions::Kind::window)
        return;
    if (m_opts.moveWindow) {
        m_opts.moveWindow(dx, dy);
        return;
    }
    QPointF p = windowPos() + QPointF(dx, dy);
    const QSize s = windowSize();
    p.setX(std::max(p.x(), -s.width() / 2.0));
    p.setY(std::max(p.y(), 0.0));
    p.setX(std::min(p.x(), width() - 100.0));
    p.setY(std::min(p.y(), height() - 100.0));
    m_windowPos = p;
    relayout();
}

void DialogRoute::relayout() {
    if (!m_content)
        return;
    if (m_opts.kind == DialogRouteOptions::Kind::window && m_opts.placeWindow) {
        m_content->setGeometry(m_opts.placeWindow(QSizeF(size())).toRect());
        return;
    }
    if (m_opts.kind == DialogRouteOptions::Kind::window) {
        const QSize s = windowSize();
        m_content->setGeometry(QRect(windowPos().toPoint(), s));
        return;
    }
    const QRect avail = m_opts.insetPadding.deflate(QRectF(rect())).toRect();
    const QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSizeHint()).expandedTo(m_content->minimumSize());
    int w = std::min(hint.width(), avail.width());
    w = std::min(w, m_content->maximumWidth());
    int h = m_content->hasHeightForWidth() ? m_content->heightForWidth(w) : hint.height();
    if (h < 0)
        h = hint.height();
    h = std::min({h, avail.height(), m_content->maximumHeight()});
    m_content->setGeometry(QRect(avail.x() + (avail.width() - w) / 2, avail.y() + (avail.height() - h) / 2, w, h));
}

void DialogRoute::focusFirst() {
    // The first control that takes focus by Tab, else the route itself (for its keys).
    QWidget *w = this;
    for (int i = 0; i < 10000; ++i) {
        w = w->nextInFocusChain();
        if (!w || w == this)
            break;
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    setFocus(Qt::OtherFocusReason);
}

bool DialogRoute::focusNextPrevChild(bool next) {
    QWidget *start = QApplication::focusWidget();
    if (!start || !(isAncestorOf(start) || start == this))
        start = this;
    QWidget *w = start;
    for (int i = 0; i < 10000; ++i) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            break;
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true; // focus never leaves the route
}

void DialogRoute::paintEvent(QPaintEvent *) {
    if (m_opts.barrierColor.alpha() == 0)
        return;
    QPainter p(this);
    p.fillRect(rect(), m_opts.barrierColor);
}

void DialogRoute::mousePressEvent(QMouseEvent *e) {
    m_barrierPressed = e->button() == Qt::LeftButton && !contentRect().contains(e->position().toPoint());
    e->accept();
}

void DialogRoute::mouseReleaseEvent(QMouseEvent *e) {
    const bool tap = m_barrierPressed && e->button() == Qt::LeftButton && !contentRect().contains(e->position().toPoint());
    m_barrierPressed = false;
    e->accept();
    if (tap && m_opts.barrierDismissible)
        maybePop();
}

void DialogRoute::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Escape && (m_opts.barrierDismissible || m_opts.escapeCloses))
        maybePop();
    e->accept(); // keys end at the modal route
}

bool DialogRoute::eventFilter(QObject *o, QEvent *e) {
    if (o == m_host && e->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
        relayout();
    } else if (o == m_content && e->type() == QEvent::LayoutRequest &&
               m_opts.kind == DialogRouteOptions::Kind::dialog) {
        QTimer::singleShot(0, this, [this] { relayout(); });
    }
    return QWidget::eventFilter(o, e);
}

#include "moc_dialog_route.cpp"
