#pragma once
// Sees the events of a widget and of everything inside it (children added later included),
// as the pointer listeners and gesture detectors around an element do.
#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <deque>
#include <functional>

class SubtreeWatcher : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(QWidget *receiver, QEvent *e)>;
    SubtreeWatcher(QWidget *root, Handler handler);
    void watch(QWidget *w);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QPointer<QWidget> m_root;
    Handler m_handler;
};

// A pan gesture of the mouse: starts after a small slop, reports each step and the release
// velocity (pixels per second, from the last 100 ms of movement).
class PanTracker {
public:
    static constexpr double kSlop = 2.0;
    // The release a starting pan sends to the pressed child, far outside any screen.
    static constexpr double kCancelPos = -1e6;
    static bool isCancel(const QEvent *e);
    std::function<void(QPointF delta)> onUpdate;
    std::function<void(QPointF velocity)> onEnd;
    std::function<void()> onStart;
    // Feeds a pointer event (global positions); answers whether the pan now owns it.
    bool handle(QWidget *receiver, QEvent *e);
    bool active() const { return m_active; }
    // Velocity of the recorded samples; public for tests of the estimator.
    QPointF velocity() const;
    void addSample(qint64 ms, QPointF pos);

private:
    bool m_down = false;
    bool m_active = false;
    bool m_cancelling = false;
    QPointF m_start;
    QPointF m_last;
    QPointer<QWidget> m_pressed;
    QElapsedTimer m_clock;
    std::deque<std::pair<qint64, QPointF>> m_samples;
};
