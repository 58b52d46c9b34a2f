#pragma once
// The work a screen or a page model starts. The owner holds one ScreenWork; its end is the
// end of every continuation it started:
//   auto t = m_work.alive();        // after an await: if (!t) co_return; (owner gone)
//   auto t = m_work.latest("page");  // a reload or a pick: a newer start makes t stale too
//   auto busy = m_work.once("save"); // an action that writes: if (!busy) co_return; (running)
// A ticket or a busy guard lives in the coroutine frame and never touches the owner, so it
// may be read after the owner is freed.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

class QObject;

class ScreenWork {
    struct State;

public:
    ScreenWork();
    ~ScreenWork();
    ScreenWork(const ScreenWork &) = delete;
    ScreenWork &operator=(const ScreenWork &) = delete;

    class Ticket {
    public:
        Ticket() = default;
        // The owner is there and, for a slot's ticket, no later start of that slot came.
        bool valid() const;
        explicit operator bool() const { return valid(); }
        bool ownerAlive() const;

    private:
        friend class ScreenWork;
        std::weak_ptr<State> m_state;
        int m_slot = -1;
        quint64 m_generation = 0;
    };

    // Holds a once slot busy until destroyed or released, however the action ends.
    class Busy {
    public:
        Busy() = default;
        Busy(Busy &&other) noexcept;
        Busy &operator=(Busy &&other) noexcept;
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;
        ~Busy();
        // Started (the slot was free) and the owner is still there.
        bool valid() const;
        explicit operator bool() const { return valid(); }
        // The slot was free when asked (false: a second press, refused).
        bool started() const { return m_slot >= 0; }
        void release();

    private:
        friend class ScreenWork;
        std::weak_ptr<State> m_state;
        int m_slot = -1;
    };

    Ticket alive() const;
    Ticket latest(const char *slot);
    // Makes the slot's outstanding answers stale without starting anything.
    void drop(const char *slot);
    Busy once(const char *slot);
    bool isBusy(const char *slot) const;
    bool isBusy() const; // any once slot
    // Ends the owner's work before its destructor (closed, but freed later).
    void end();
    bool ended() const;

    // Told when a once slot starts or ends; the returned id removes it.
    using BusyListener = std::function<void(const QString &slot, bool busy)>;
    int onBusyChanged(BusyListener listener);
    void removeBusyListener(int id);
    int busyListenerCount() const;

private:
    std::shared_ptr<State> m_state;
};

// Runs step a turn of the event loop later, and again a turn later while it returns true and
// the ticket holds: a screen built in parts. Each turn waits for a timer, not a posted call:
// Qt delivers a chain of posted calls before any timer, so the window's own timers (and the
// stall probe) would wait for the whole chain.
void inTurns(QObject *context, ScreenWork::Ticket ticket, std::function<bool()> step);
