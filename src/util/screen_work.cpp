#include "util/screen_work.h"

#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <utility>
#include <vector>

struct ScreenWork::State {
    struct Slot {
        QString name;
        quint64 generation = 0;
        bool busy = false;
    };
    // A frame waiting for a slot to come free. It goes on from the event loop, never inside
    // the release that woke it; the receiver lives in the waiting frame, so a frame gone
    // meanwhile takes the queued resume with it.
    struct Waiter {
        int slot = -1;
        QPointer<QObject> receiver;
        std::coroutine_handle<> frame;
    };
    class FreeWait {
    public:
        FreeWait(std::weak_ptr<State> state, int slot) : m_state(std::move(state)), m_slot(slot) {}
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> frame) {
            if (const auto state = m_state.lock())
                state->waiters.push_back(Waiter{m_slot, m_receiver.get(), frame});
            else
                QMetaObject::invokeMethod(m_receiver.get(), [frame] { frame.resume(); }, Qt::QueuedConnection);
        }
        void await_resume() const noexcept {}

    private:
        std::weak_ptr<State> m_state;
        int m_slot;
        std::shared_ptr<QObject> m_receiver = std::make_shared<QObject>(); // shared by the copies QCoro makes
    };

    bool ended = false;
    std::vector<Slot> entries;
    std::vector<std::pair<int, BusyListener>> listeners;
    int nextListener = 1;
    std::vector<Waiter> waiters;

    int slotOf(const QString &name) {
        const int found = findSlot(name);
        if (found >= 0)
            return found;
        entries.push_back(Slot{name});
        return int(entries.size() - 1);
    }
    int findSlot(const QString &name) const {
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].name == name)
                return int(i);
        return -1;
    }
    // Wakes the waiters of the slot (all of them: -1).
    void wake(int slot) {
        std::vector<Waiter> woken;
        for (auto it = waiters.begin(); it != waiters.end();) {
            if (slot < 0 || it->slot == slot) {
                woken.push_back(std::move(*it));
                it = waiters.erase(it);
            } else {
                ++it;
            }
        }
        for (const Waiter &w : woken)
            if (w.receiver)
                QMetaObject::invokeMethod(w.receiver.data(), [frame = w.frame] { frame.resume(); }, Qt::QueuedConnection);
    }
    void tell(int slot, bool busy) {
        // A listener may remove itself or others while it is told: each is looked up again.
        std::vector<int> ids;
        for (const auto &entry : listeners)
            ids.push_back(entry.first);
        const QString name = entries[size_t(slot)].name;
        for (const int id : ids) {
            for (const auto &entry : listeners)
                if (entry.first == id) {
                    const BusyListener call = entry.second;
                    call(name, busy);
                    break;
                }
        }
    }
};

ScreenWork::ScreenWork() : m_state(std::make_shared<State>()) {}

ScreenWork::~ScreenWork() {
    m_state->ended = true;
    m_state->listeners.clear();
    m_state->wake(-1);
}

bool ScreenWork::Ticket::ownerAlive() const {
    const auto state = m_state.lock();
    return state && !state->ended;
}

bool ScreenWork::Ticket::valid() const {
    const auto state = m_state.lock();
    if (!state || state->ended)
        return false;
    return m_slot < 0 || state->entries[size_t(m_slot)].generation == m_generation;
}

QCoro::Task<bool> ScreenWork::Ticket::operator()(QCoro::Task<void> work) const { return awaitHeld(*this, std::move(work)); }

QCoro::Task<bool> ScreenWork::Ticket::awaitHeld(Ticket ticket, QCoro::Task<void> work) {
    co_await std::move(work);
    co_return ticket.valid();
}

ScreenWork::Busy::Busy(Busy &&other) noexcept
    : m_state(std::move(other.m_state)), m_slot(std::exchange(other.m_slot, -1)) {}

ScreenWork::Busy &ScreenWork::Busy::operator=(Busy &&other) noexcept {
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
        m_slot = std::exchange(other.m_slot, -1);
    }
    return *this;
}

ScreenWork::Busy::~Busy() { release(); }

bool ScreenWork::Busy::valid() const {
    const auto state = m_state.lock();
    return m_slot >= 0 && state && !state->ended;
}

ScreenWork::Ticket ScreenWork::Busy::held() const {
    Ticket t;
    if (m_slot >= 0)
        t.m_state = m_state;
    return t;
}

void ScreenWork::Busy::release() {
    const int slot = std::exchange(m_slot, -1);
    const auto state = m_state.lock();
    m_state.reset();
    if (slot < 0 || !state)
        return;
    state->entries[size_t(slot)].busy = false;
    state->wake(slot);
    if (!state->ended)
        state->tell(slot, false);
}

ScreenWork::Ticket ScreenWork::alive() const {
    Ticket t;
    t.m_state = m_state;
    return t;
}

ScreenWork::Ticket ScreenWork::latest(const SlotKey &slot) {
    Ticket t;
    t.m_state = m_state;
    t.m_slot = m_state->slotOf(slot.name());
    t.m_generation = ++m_state->entries[size_t(t.m_slot)].generation;
    return t;
}

void ScreenWork::drop(const SlotKey &slot) { ++m_state->entries[size_t(m_state->slotOf(slot.name()))].generation; }

ScreenWork::Busy ScreenWork::once(const SlotKey &slot) {
    Busy b;
    if (m_state->ended)
        return b;
    const int index = m_state->slotOf(slot.name());
    if (m_state->entries[size_t(index)].busy)
        return b;
    m_state->entries[size_t(index)].busy = true;
    b.m_state = m_state;
    b.m_slot = index;
    m_state->tell(index, true);
    return b;
}

bool ScreenWork::isBusy(const SlotKey &slot) const {
    const int index = m_state->findSlot(slot.name());
    return index >= 0 && m_state->entries[size_t(index)].busy;
}

bool ScreenWork::isBusy() const {
    for (const auto &s : m_state->entries)
        if (s.busy)
            return true;
    return false;
}

QCoro::Task<void> ScreenWork::whenFree(const SlotKey &slot) { return waitFree(m_state, m_state->slotOf(slot.name())); }

QCoro::Task<void> ScreenWork::waitFree(std::weak_ptr<State> state, int slot) {
    for (;;) {
        {
            const auto held = state.lock();
            if (!held || held->ended || !held->entries[size_t(slot)].busy)
                co_return;
        }
        State::FreeWait wait(state, slot);
        co_await wait;
    }
}

void ScreenWork::end() {
    m_state->ended = true;
    m_state->listeners.clear();
    m_state->wake(-1);
}

bool ScreenWork::ended() const { return m_state->ended; }

int ScreenWork::onBusyChanged(BusyListener listener) {
    const int id = m_state->nextListener++;
    m_state->listeners.emplace_back(id, std::move(listener));
    return id;
}

void ScreenWork::removeBusyListener(int id) {
    auto &l = m_state->listeners;
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->first == id) {
            l.erase(it);
            return;
        }
}

int ScreenWork::busyListenerCount() const { return int(m_state->listeners.size()); }

void inTurns(QObject *context, ScreenWork::Ticket ticket, std::function<bool()> step) {
    QTimer::singleShot(1, Qt::PreciseTimer, context, [context, ticket, step = std::move(step)]() mutable {
        if (ticket && step())
            inTurns(context, ticket, std::move(step));
    });
}

ScreenWork &sharedWrites() {
    static auto *writes = new ScreenWork; // kept to the end: a write may come back after statics go
    return *writes;
}
