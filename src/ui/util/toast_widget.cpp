#include "ui/util/toast_widget.h"

#include "util/env.h"
#include "util/shown_text.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

namespace {
QPointer<QWidget> g_host;
QPointer<QLabel> g_current;
QList<QPointer<QWidget>> g_widgets;

// Keeps a widget toast centred on its host.
class CentreKeeper : public QObject {
public:
    explicit CentreKeeper(QWidget *w) : QObject(w), m_w(w) { w->parentWidget()->installEventFilter(this); }
    void centre() {
        QWidget *host = m_w->parentWidget();
        m_w->adjustSize();
        m_w->move((host->width() - m_w->width()) / 2, (host->height() - m_w->height()) / 2);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        if (o == m_w->parentWidget() && e->type() == QEvent::Resize)
            centre();
        return false;
    }

private:
    QWidget *m_w;
};

// The show and hide animations: 200 ms, ease-out-quint, owned by the effect.
QPropertyAnimation *fade(QGraphicsEffect *effect, double from, double to) {
    auto *a = new QPropertyAnimation(effect, "opacity", effect);
    a->setDuration(200);
    a->setStartValue(from);
    a->setEndValue(to);
    a->setEasingCurve(QEasingCurve::OutQuint);
    return a;
}

void place(QLabel *label, ToastPosition pos) {
    QWidget *host = label->parentWidget();
    const int maxWidth = qMax(100, host->width() - 100); // margin of 50 left and right
    label->setMaximumWidth(maxWidth);
    label->adjustSize();
    const int x = (host->width() - label->width()) / 2;
    int y = (host->height() - label->height()) / 2;
    if (pos == ToastPosition::BottomCenter)
        y = host->height() - label->height() - 20;
    else if (pos == ToastPosition::TopCenter)
        y = 10;
    label->move(x, y);
}
} // namespace

void ToastWidget::setHost(QWidget *host) { g_host = host; }

QWidget *ToastWidget::host() { return g_host; }

QLabel *ToastWidget::current() { return g_current; }

void ToastWidget::dismissAll() {
    for (const auto &w : std::as_const(g_widgets)) {
        if (w) {
            w->hide();
            w->deleteLater();
        }
    }
    g_widgets.clear();
    if (g_current) {
        g_current->hide();
        g_current->deleteLater();
        g_current = nullptr;
    }
}

void ToastWidget::show(const std::optional<QString> &text, int duration, std::optional<ToastPosition> position) {
    // The focus stays where it is: a message never takes the keys from what the user types.
    if (!text || !g_host)
        return;
    const ToastPosition pos =
        position.value_or(ENV::isDesktop ? ToastPosition::Center : ToastPosition::BottomCenter);
    dismissAll();
    auto *label = new QLabel(g_host);
    label->setTextFormat(Qt::PlainText); // a service's message is never markup
    label->setText(shownText(*text));
    label->setObjectName(QStringLiteral("toast"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("QLabel#toast{background:rgba(0,0,0,176);color:white;"
                                        "border-radius:5px;padding:10px 16px;font-size:14.2px;}"));
    place(label, pos);
    auto *effect = new QGraphicsOpacityEffect(label);
    label->setGraphicsEffect(effect);
    QPropertyAnimation *fadeIn = fade(effect, 0.0, 1.0);
    label->show();
    label->raise();
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    g_current = label;
    QPointer<QLabel> guard = label;
    QTimer::singleShot(duration, label, [guard] {
        if (!guard)
            return;
        QPropertyAnimation *out = fade(guard->graphicsEffect(), 1.0, 0.0);
        QObject::connect(out, &QPropertyAnimation::finished, guard, [guard] {
            if (guard) {
                if (g_current == guard)
                    g_current = nullptr;
                guard->deleteLater();
            }
        });
        out->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

QWidget *ToastWidget::showWidget(QWidget *widget, int duration, bool dismissOthers) {
    if (!widget)
        return nullptr;
    if (!g_host) {
        widget->deleteLater();
        return nullptr;
    }
    if (dismissOthers)
        dismissAll();
    widget->setParent(g_host);
    auto *keeper = new CentreKeeper(widget);
    keeper->centre();
    widget->show();
    widget->raise();
    g_widgets.append(widget);
    QPointer<QWidget> guard = widget;
    QTimer::singleShot(duration, widget, [guard] {
        if (!guard)
            return;
        g_widgets.removeAll(guard);
        guard->hide();
        guard->deleteLater();
    });
    return widget;
}

void ToastWidget::install() {
    DialogHooks::showToast = [](ToastRequest r) { show(r.text, r.durationMs, r.position); };
    DialogHooks::dismissToasts = [] { dismissAll(); };
}
