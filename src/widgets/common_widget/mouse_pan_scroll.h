#pragma once
// Scrolling by dragging with the mouse and by keys, for the desktop.
#include "widgets/common_widget/box_decoration.h"
#include "widgets/common_widget/subtree_watcher.h"

#include <QAbstractScrollArea>
#include <QEasingCurve>
#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QScrollArea;
class QScrollBar;

enum class KeyType { Arrow, Home, Page };

class MousePanScroll : public QWidget {
    Q_OBJECT
public:
    // `child` is the scroll view; its scroll bar along `orientation` is the scroll position.
    MousePanScroll(QAbstractScrollArea *child, QList<KeyType> keyTypes = {}, Qt::Orientation orientation = Qt::Vertical,
                   QWidget *parent = nullptr);
    QAbstractScrollArea *scrollView() const { return m_view; }
    QScrollBar *scrollBar() const;
    Qt::Orientation orientation() const { return m_orientation; }

    // The drag released with this velocity (pixels per second): the fling.
    void dragEnd(QPointF velocity);
    // One step of the drag.
    void dragUpdate(QPointF delta);
    // Animates the position; the target is kept for tests (before clamping to the extent).
    void animateTo(double target, int ms, QEasingCurve::Type curve);
    double lastTarget() const { return m_lastTarget; }
    int lastDuration() const { return m_lastDuration; }
    QPropertyAnimation *animation() const { return m_anim; }
    // How far a drag must pull beyond the start for pulledAtStart.
    static constexpr double kPullDistance = 60;

Q_SIGNALS:
    // A drag pulled the view at least kPullDistance beyond its start and was released.
    void pulledAtStart();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    bool handleKey(QKeyEvent *e);
    QPointer<QAbstractScrollArea> m_view;
    QList<KeyType> m_keyTypes;
    Qt::Orientation m_orientation;
    PanTracker m_pan;
    QPropertyAnimation *m_anim = nullptr;
    double m_lastTarget = 0;
    int m_lastDuration = 0;
    double m_pull = 0;
};

struct MousePanScrollViewParams {
    std::optional<EdgeInsets> padding;
    Qt::Orientation direction = Qt::Vertical;
    bool bouncing = false; // the physics; the desktop scroll bars never overscroll
};

// A single-child scroll view that scrolls by mouse drags and the page keys.
class MousePanScrollView : public MousePanScroll {
    Q_OBJECT
public:
    explicit MousePanScrollView(QWidget *child, MousePanScrollViewParams params = {}, QWidget *parent = nullptr);
    QScrollArea *scrollArea() const;
};
