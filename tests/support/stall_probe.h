#pragma once
// A UI-thread timer that records the longest gap between its ticks: how long the window could
// not answer while some work ran. Tests and benchmarks use it; it only needs an event loop.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

namespace testenv {

class StallProbe {
public:
    // Ticks every `intervalMs` on the thread it is made on (the UI thread).
    explicit StallProbe(int intervalMs = 5) {
        m_timer.setInterval(intervalMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    }

    // Starts a fresh measure: the longest gap and the tick count from now.
    void start() {
        m_longestMs = 0;
        m_ticks = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // Stops, counting the gap since the last tick as one (work that never let it tick).
    void stop() {
        if (!m_timer.isActive())
            return;
        tick();
        m_timer.stop();
    }

    qint64 longestMs() const { return m_longestMs; }
    int ticks() const { return m_ticks; }
    bool running() const { return m_timer.isActive(); }

private:
    void tick() {
        const qint64 now = m_clock.elapsed();
        m_longestMs = qMax(m_longestMs, now - m_last);
        m_last = now;
        ++m_ticks;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestMs = 0;
    int m_ticks = 0;
};

} // namespace testenv
