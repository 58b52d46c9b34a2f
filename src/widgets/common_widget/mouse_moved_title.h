#pragma once
// The drag area of an in-app window's title: dragging moves the window, a right click
// closes it without a result.
#include "widgets/common_widget/box_decoration.h"
#include "widgets/common_widget/subtree_watcher.h"

#include <QWidget>

class MouseMovedTitle : public QWidget {
    Q_OBJECT
public:
    explicit MouseMovedTitle(QWidget *child, Qt::Alignment alignment = Qt::AlignCenter,
                             EdgeInsets padding = EdgeInsets::all(10), QWidget *parent = nullptr);
    QWidget *child() const { return m_child; }
    // Whether the title moves and closes its window (desktop platform and layout).
    bool active() const { return m_active; }

private:
    bool handle(QWidget *w, QEvent *e);
    QWidget *m_child;
    bool m_active;
    PanTracker m_pan;
};

// The window that a title drag moves: the nearest in-app window around `w`.
void moveEnclosingWindow(QWidget *w, double dx, double dy);
// Closes the nearest in-app window around `w` without a result.
void closeEnclosingWindow(QWidget *w);
