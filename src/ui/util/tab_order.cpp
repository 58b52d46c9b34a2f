#include "ui/util/tab_order.h"

#include <QWidget>

QList<QWidget *> tabStopsUnder(QWidget *root) {
    QList<QWidget *> out;
    for (QWidget *w = root->nextInFocusChain(); w && w != root; w = w->nextInFocusChain())
        if ((w->focusPolicy() & Qt::TabFocus) && root->isAncestorOf(w))
            out << w;
    if (root->focusPolicy() & Qt::TabFocus)
        out.prepend(root);
    return out;
}

QWidget *chainAfter(QWidget *prev, QWidget *placed) {
    const QList<QWidget *> stops = tabStopsUnder(placed);
    if (stops.isEmpty())
        return prev;
    if (!prev)
        prev = stops.first();
    // Each goes straight after prev, the last first: Qt leaves a control alone that follows
    // prev only across the window, so the one the window's Tab order starts with moves too.
    for (auto it = stops.crbegin(); it != stops.crend(); ++it)
        if (*it != prev)
            QWidget::setTabOrder(prev, *it);
    return stops.last();
}
