#pragma once
// A UI-thread timer that records the longest gap between its ticks: how long the window could
// not answer while some work ran. Tests and benchmarks use it; it only needs an event loop.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace testenv {

class StallProbe {
public:
    // Ticks every `intervalMs` on the thread it is made on (the UI thread).
    explicit StallProbe(int intervalMs = 5) {
        m_timer.setInterval(intervalMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    }

    // Names the work each gap belongs to (asked at the gap's end, e.g. the running test
    // function): the longest gap is then kept per name as well, in the order names came.
    void setLabel(std::function<QString()> label) { m_label = std::move(label); }

    // Starts a fresh measure: the longest gap and the tick count from now.
    void start() {
        m_longestBy.clear();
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

    // The time since the last tick is not counted: the caller's own work that ran just before
    // (a test setting up its stand-in on the same thread) is no stall of the work measured.
    void skipGap() {
        if (m_timer.isActive())
            m_last = m_clock.elapsed();
    }

    qint64 longestMs() const { return m_longestMs; }
    int ticks() const { return m_ticks; }
    const QList<QPair<QString, qint64>> &longestByLabel() const { return m_longestBy; }
    bool running() const { return m_timer.isActive(); }

private:
    void tick() {
        const qint64 now = m_clock.elapsed();
        m_longestMs = qMax(m_longestMs, now - m_last);
        if (m_label) {
            const QString name = m_label();
            auto it = std::find_if(m_longestBy.begin(), m_longestBy.end(), [&](const auto &e) { return e.first == name; });
            if (it == m_longestBy.end())
                m_longestBy.append({name, now - m_last});
            else
                it->second = qMax(it->second, now - m_last);
        }
        m_last = now;
        ++m_ticks;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestMs = 0;
    int m_ticks = 0;
    std::function<QString()> m_label;
    QList<QPair<QString, qint64>> m_longestBy;
};

} // namespace testenv
