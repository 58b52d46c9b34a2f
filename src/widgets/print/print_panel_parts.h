#pragma once
// What the print setting panels share.
#include "util/screen_work.h"

#include <QLabel>
#include <QMetaObject>
#include <QObject>
#include <functional>

// Runs `build` once the event loop has its turn, while the panel lives: a rebuild may come
// from one of the panel's own controls.
inline void buildOnNextTurn(QObject *panel, ScreenWork::Ticket self, std::function<void()> build) {
    QMetaObject::invokeMethod(
        panel, [self, build] {
            if (self)
                build();
        },
        Qt::QueuedConnection);
}

// A section's heading: bold, a point larger than the panel's text.
inline QLabel *panelHeading(const QString &text) {
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 1);
    l->setFont(f);
    return l;
}
