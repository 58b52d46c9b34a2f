#include "util/toast.h"

#include "util/env.h"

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

void Toast::setHost(QWidget *host) { g_host = host; }

QWidget *Toast::host() { return g_host; }

QLabel *Toast::current() { return g_current; }

void Toast::dismissAll() {
    if (g_current) {
        g_current->hide();
        g_current->deleteLater();
        g_current = nullptr;
    }
}

void Toast::show(const std::optional<QString> &text, int duration, std::optional<ToastPosition> position) {
    if (!text || !g_host)
        return;
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    const ToastPosition pos =
        position.value_or(ENV::isDesktop ? ToastPosition::Center : ToastPosition::BottomCenter);
    dismissAll();
    auto *label = new QLabel(*text, g_host);
    label->setObjectName(QStringLiteral("toast"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("QLabel#toast{background:rgba(0,0,0,176);color:white;"
                                        "border-radius:5px;padding:10px 16px;font-size:14.2px;}"));
    place(label, pos);
    auto *effect = new QGraphicsOpacityEffect(label);
    label->setGraphicsEffect(effect);
    auto *fadeIn = new QPropertyAnimation(effect, "opacity", label);
    fadeIn->setDuration(200);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    fadeIn->setEasingCurve(QEasingCurve::OutQuint);
    label->show();
    label->raise();
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    g_current = label;
    QPointer<QLabel> guard = label;
    QTimer::singleShot(duration, label, [guard] {
        if (!guard)
            return;
        auto *out = new QPropertyAnimation(guard->graphicsEffect(), "opacity", guard);
        out->setDuration(200);
        out->setStartValue(1.0);
        out->setEndValue(0.0);
        out->setEasingCurve(QEasingCurve::OutQuint);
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
