#pragma once
// A UI-thread timer that records the longest gap between its ticks: how long the window could
// not answer while some work ran. Tests and benchmarks use it; it only needs an event loop.
//
// A gap counts the program's own time only:
// - the window's thread working, or waiting (a lock, a file, a worker it waits on), or ready
//   while another thread of this process holds the core: all the program's;
// - the window's thread ready while the core ran another process (the machine's other work, a
//   child program of the test, a profiler): left out, from the thread's run-queue wait
//   (/proc/thread-self/schedstat) beyond what this process's other threads ran meanwhile;
// - spans the caller holds (hold()/release(): the stand-in answering on the same thread, a
//   test's own wait): left out.
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <optional>

#ifdef Q_OS_LINUX
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace testenv {

class StallProbe {
public:
    // Ticks every `intervalMs` on the thread it is made on (the UI thread).
    explicit StallProbe(int intervalMs = 5) {
        m_timer.setInterval(intervalMs);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
#ifdef Q_OS_LINUX
        m_schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
#endif
    }
    ~StallProbe() {
#ifdef Q_OS_LINUX
        if (m_schedstat >= 0)
            ::close(m_schedstat);
#endif
    }
    StallProbe(const StallProbe &) = delete;
    StallProbe &operator=(const StallProbe &) = delete;

    // Names the work each gap belongs to (asked at the gap's end, e.g. the running test
    // function): the longest gap is then kept per name as well, in the order names came.
    void setLabel(std::function<QString()> label) { m_label = std::move(label); }

    // Called with each gap of at least `overMs` (as counted), its begin and end on the
    // monotonic clock (ms since its reference, as a profiler's samples are stamped): to find
    // what ran in it.
    void setGapHook(qint64 overMs, std::function<void(qint64 beginMs, qint64 endMs, qint64 gapMs)> hook) {
        m_hookOverMs = overMs;
        m_gapHook = std::move(hook);
    }

    // Starts a fresh measure: the longest gap and the tick count from now.
    void start() {
        m_longestBy.clear();
        m_longestMs = 0;
        m_longestWallMs = 0;
        m_ticks = 0;
        m_clock.start();
        m_heldFrom.reset();
        m_heldNs = 0;
        m_heldStolenNs = 0;
        m_last = sample();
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
        if (!m_timer.isActive())
            return;
        m_last = sample();
        m_heldNs = 0;
        m_heldStolenNs = 0;
        if (m_heldFrom)
            m_heldFrom = m_last;
    }

    // Between hold() and release() the thread runs work that is not the program's (the
    // stand-in answering on the same thread, a test waiting on a process of its own): that
    // span is left out of the gap it falls in. The ticks go on around it as before.
    void hold() {
        if (m_timer.isActive() && !m_heldFrom)
            m_heldFrom = sample();
    }
    void release() {
        if (!m_heldFrom)
            return;
        endHeld(sample());
        m_heldFrom.reset();
    }

    qint64 longestMs() const { return m_longestMs; }
    // The longest gap on the wall clock, nothing left out.
    qint64 longestWallMs() const { return m_longestWallMs; }
    int ticks() const { return m_ticks; }
    const QList<QPair<QString, qint64>> &longestByLabel() const { return m_longestBy; }
    bool running() const { return m_timer.isActive(); }

private:
    struct Sample {
        qint64 wallNs = 0;
        qint64 waitNs = 0;   // the thread's time ready to run, not running
        qint64 othersNs = 0; // CPU time of this process's other threads
    };

    Sample sample() const {
        Sample s;
        s.wallNs = m_clock.nsecsElapsed();
#ifdef Q_OS_LINUX
        if (m_schedstat >= 0) {
            char buf[96];
            const ssize_t n = ::pread(m_schedstat, buf, sizeof buf - 1, 0);
            unsigned long long run = 0, wait = 0;
            if (n > 0) {
                buf[n] = 0;
                if (std::sscanf(buf, "%llu %llu", &run, &wait) == 2)
                    s.waitNs = qint64(wait);
            }
        }
        timespec process{}, thread{};
        if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &process) == 0 && ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread) == 0)
            s.othersNs = (qint64(process.tv_sec) - qint64(thread.tv_sec)) * 1000000000 + (process.tv_nsec - thread.tv_nsec);
#endif
        return s;
    }

    // The time between two samples the core gave to other processes while this thread waited.
    static qint64 stolenNs(const Sample &from, const Sample &to) {
        return qMax<qint64>(0, (to.waitNs - from.waitNs) - (to.othersNs - from.othersNs));
    }

    void endHeld(const Sample &now) {
        m_heldNs += now.wallNs - m_heldFrom->wallNs;
        m_heldStolenNs += stolenNs(*m_heldFrom, now);
    }

    void tick() {
        const Sample now = sample();
        // A span held over a tick (a tick inside it is not possible: the thread is busy) ends
        // with the gap; the rest of it counts in the next one.
        if (m_heldFrom) {
            endHeld(now);
            m_heldFrom = now;
        }
        const qint64 wallNs = now.wallNs - m_last.wallNs;
        const qint64 stolenOutside = qMax<qint64>(0, stolenNs(m_last, now) - m_heldStolenNs);
        const qint64 gap = qMax<qint64>(0, wallNs - m_heldNs - stolenOutside) / 1000000;
        m_heldNs = 0;
        m_heldStolenNs = 0;
        m_longestMs = qMax(m_longestMs, gap);
        m_longestWallMs = qMax(m_longestWallMs, wallNs / 1000000);
        if (m_gapHook && gap >= m_hookOverMs)
            m_gapHook(m_clock.msecsSinceReference() + m_last.wallNs / 1000000, m_clock.msecsSinceReference() + now.wallNs / 1000000,
                      gap);
        if (m_label) {
            const QString name = m_label();
            auto it = std::find_if(m_longestBy.begin(), m_longestBy.end(), [&](const auto &e) { return e.first == name; });
            if (it == m_longestBy.end())
                m_longestBy.append({name, gap});
            else
                it->second = qMax(it->second, gap);
        }
        m_last = now;
        ++m_ticks;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    Sample m_last;
    std::optional<Sample> m_heldFrom;
    qint64 m_heldNs = 0;
    qint64 m_heldStolenNs = 0;
    qint64 m_longestMs = 0;
    qint64 m_longestWallMs = 0;
    int m_ticks = 0;
    int m_schedstat = -1;
    std::function<QString()> m_label;
    std::function<void(qint64, qint64, qint64)> m_gapHook;
    qint64 m_hookOverMs = 0;
    QList<QPair<QString, qint64>> m_longestBy;
};

} // namespace testenv
