#pragma once
// The work a screen or a page model starts. The owner holds one ScreenWork; its end is the
// end of every continuation it started:
//   const ScreenWork::Ticket self = m_work.alive();            // owner's work
//   const ScreenWork::Ticket self = m_work.latest(slot::page); // a reload or a pick: a newer start makes it stale
//   const ScreenWork::Busy busy = m_work.once(slot::save);     // an action that writes: if (!busy) co_return;
//   auto rows = co_await self(load()); // empty when self went stale meanwhile: if (!rows) co_return;
//   auto yes = co_await self(ask());   // a bool or QVariant answer: yes.held(), yes.yes(), yes.answer()
//   co_await busy(save());             // a writing action awaits through its busy guard, no second ticket
// Where an empty answer is itself an answer (nothing found, a dialog dismissed), the ticket is
// read again after the await: if (!self) co_return; then the empty answer is handled.
// A ticket or a busy guard lives in the coroutine frame and never touches the owner, so it
// may be read after the owner is freed. Slots are the declared constants below (or ones
// declared beside the one screen that uses them), so a misspelt slot does not build.
#include <QCoroTask>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

class QObject;

class ScreenWork {
    struct State;

public:
    ScreenWork();
    ~ScreenWork();
    ScreenWork(const ScreenWork &) = delete;
    ScreenWork &operator=(const ScreenWork &) = delete;

    // A slot's name, declared once as a constant.
    class Slot {
    public:
        consteval explicit Slot(const char *name) : m_name(name) {}
        Slot(const Slot &) = delete;
        Slot &operator=(const Slot &) = delete;
        const char *name() const { return m_name; }

    private:
        const char *m_name;
    };

    // A slot, or one slot per record of a kind (one status change per element at a time).
    class SlotKey {
    public:
        SlotKey(const Slot &slot) : m_name(QString::fromLatin1(slot.name())) {} // NOLINT: a slot is its own key
        SlotKey(const Slot &slot, const QString &key)
            : m_name(QString::fromLatin1(slot.name()) + QLatin1Char(':') + key) {}
        SlotKey(const Slot &slot, qint64 key) : SlotKey(slot, QString::number(key)) {}
        const QString &name() const { return m_name; }

    private:
        QString m_name;
    };

    // A yes/no (bool) or a free (QVariant) answer awaited through a ticket. Whether the owner is
    // still there and what the work answered are read apart, so "still open" is never taken
    // for "yes": it has no conversion to bool.
    template <typename T>
    class Answer {
    public:
        Answer() = default; // the owner went or the slot was taken meanwhile
        explicit Answer(T answer) : m_held(true), m_answer(std::move(answer)) {}
        // The ticket still held when the work answered.
        bool held() const { return m_held; }
        // What the work answered (a default value when not held).
        const T &answer() const { return m_answer; }
        // Held, and the answer was yes.
        bool yes() const
            requires std::is_same_v<T, bool>
        {
            return m_held && m_answer;
        }

    private:
        bool m_held = false;
        T m_answer{};
    };

    // What awaiting work of answer T through a ticket gives: an optional answer stays one
    // optional (gone and empty alike are empty), a bool or QVariant answer is an Answer, any
    // other answer is empty when gone; work without an answer gives whether the ticket held.
    template <typename T>
    struct HeldOf {
        using type = std::optional<T>;
    };
    template <typename T>
    struct HeldOf<std::optional<T>> {
        using type = std::optional<T>;
    };
    template <typename T>
    using Held = typename HeldOf<T>::type;

    class Ticket {
    public:
        Ticket() = default;
        // The owner is there and, for a slot's ticket, no later start of that slot came.
        bool valid() const;
        explicit operator bool() const { return valid(); }
        bool ownerAlive() const;

        // Awaits the work and gives back its answer only while the ticket holds (see Held):
        // nothing when the owner went or a newer start took the slot meanwhile. An exception of
        // the work goes on to the caller.
        template <typename T>
        [[nodiscard]] QCoro::Task<Held<T>> operator()(QCoro::Task<T> work) const {
            return awaitHeld(*this, std::move(work));
        }
        [[nodiscard]] QCoro::Task<bool> operator()(QCoro::Task<void> work) const;

    private:
        friend class ScreenWork;
        template <typename T>
        static QCoro::Task<Held<T>> awaitHeld(Ticket ticket, QCoro::Task<T> work) {
            T answer = co_await std::move(work);
            if (!ticket)
                co_return Held<T>{};
            co_return Held<T>(std::move(answer));
        }
        static QCoro::Task<bool> awaitHeld(Ticket ticket, QCoro::Task<void> work);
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

        // As Ticket's: the answer only while the action holds its slot and its owner is there.
        template <typename T>
        [[nodiscard]] QCoro::Task<Held<T>> operator()(QCoro::Task<T> work) const {
            return held()(std::move(work));
        }
        [[nodiscard]] QCoro::Task<bool> operator()(QCoro::Task<void> work) const { return held()(std::move(work)); }

    private:
        friend class ScreenWork;
        Ticket held() const;
        std::weak_ptr<State> m_state;
        int m_slot = -1;
    };

    Ticket alive() const;
    Ticket latest(const SlotKey &slot);
    // Makes the slot's outstanding answers stale without starting anything.
    void drop(const SlotKey &slot);
    Busy once(const SlotKey &slot);
    bool isBusy(const SlotKey &slot) const;
    bool isBusy() const; // any once slot
    // Ends once the slot is free (at once when it is) or the owner's work has ended; awaited
    // through a ticket, which then says whether the owner is still there. A slot taken again
    // before the waiter's turn is waited for again.
    [[nodiscard]] QCoro::Task<void> whenFree(const SlotKey &slot);
    // Ends the owner's work before its destructor (closed, but freed later).
    void end();
    bool ended() const;

    // Told when a once slot starts or ends; the returned id removes it.
    using BusyListener = std::function<void(const QString &slot, bool busy)>;
    int onBusyChanged(BusyListener listener);
    void removeBusyListener(int id);
    int busyListenerCount() const;

private:
    static QCoro::Task<void> waitFree(std::weak_ptr<State> state, int slot);
    std::shared_ptr<State> m_state;
};

template <>
struct ScreenWork::HeldOf<bool> {
    using type = ScreenWork::Answer<bool>;
};
template <>
struct ScreenWork::HeldOf<QVariant> {
    using type = ScreenWork::Answer<QVariant>;
};

// The slots screens share. A slot only one screen uses may be declared beside it.
namespace slot {
inline constexpr ScreenWork::Slot account{"account"};
inline constexpr ScreenWork::Slot add{"add"};
inline constexpr ScreenWork::Slot address{"address"};
inline constexpr ScreenWork::Slot adjustCost{"adjustCost"};
inline constexpr ScreenWork::Slot apply{"apply"};
inline constexpr ScreenWork::Slot batch{"batch"};
inline constexpr ScreenWork::Slot batchStock{"batchStock"};
inline constexpr ScreenWork::Slot bills{"bills"};
inline constexpr ScreenWork::Slot body{"body"};
inline constexpr ScreenWork::Slot cancel{"cancel"};
inline constexpr ScreenWork::Slot cash{"cash"};
inline constexpr ScreenWork::Slot check{"check"};
inline constexpr ScreenWork::Slot classTotal{"classTotal"};
inline constexpr ScreenWork::Slot code{"code"};
inline constexpr ScreenWork::Slot confirm{"confirm"};
inline constexpr ScreenWork::Slot copy{"copy"};
inline constexpr ScreenWork::Slot enter{"enter"};
inline constexpr ScreenWork::Slot exportExcel{"exportExcel"};
inline constexpr ScreenWork::Slot figures{"figures"};
inline constexpr ScreenWork::Slot generation{"generation"};
inline constexpr ScreenWork::Slot goods{"goods"};
inline constexpr ScreenWork::Slot goodsClass{"class"};
inline constexpr ScreenWork::Slot header{"header"};
inline constexpr ScreenWork::Slot home{"home"};
inline constexpr ScreenWork::Slot import{"import"};
inline constexpr ScreenWork::Slot info{"info"};
inline constexpr ScreenWork::Slot job{"job"};
inline constexpr ScreenWork::Slot layout{"layout"};
inline constexpr ScreenWork::Slot list{"list"};
inline constexpr ScreenWork::Slot load{"load"};
inline constexpr ScreenWork::Slot login{"login"};
inline constexpr ScreenWork::Slot lostBill{"lostBill"};
inline constexpr ScreenWork::Slot merge{"merge"};
inline constexpr ScreenWork::Slot open{"open"};
inline constexpr ScreenWork::Slot other{"other"};
inline constexpr ScreenWork::Slot page{"page"};
inline constexpr ScreenWork::Slot partner{"partner"};
inline constexpr ScreenWork::Slot parts{"parts"};
inline constexpr ScreenWork::Slot pick{"pick"};
inline constexpr ScreenWork::Slot preview{"preview"};
inline constexpr ScreenWork::Slot price{"price"};
inline constexpr ScreenWork::Slot print{"print"};
inline constexpr ScreenWork::Slot printTemplate{"template"};
inline constexpr ScreenWork::Slot remove{"delete"};
inline constexpr ScreenWork::Slot reset{"reset"};
inline constexpr ScreenWork::Slot rows{"rows"};
inline constexpr ScreenWork::Slot save{"save"};
inline constexpr ScreenWork::Slot search{"search"};
inline constexpr ScreenWork::Slot send{"send"};
inline constexpr ScreenWork::Slot settings{"settings"};
inline constexpr ScreenWork::Slot share{"share"};
inline constexpr ScreenWork::Slot shelves{"shelves"};
inline constexpr ScreenWork::Slot status{"status"};
inline constexpr ScreenWork::Slot stock{"stock"};
inline constexpr ScreenWork::Slot stockEx{"stockEx"};
inline constexpr ScreenWork::Slot summary{"summary"};
inline constexpr ScreenWork::Slot sums{"sums"};
inline constexpr ScreenWork::Slot total{"total"};
inline constexpr ScreenWork::Slot trend{"trend"};
inline constexpr ScreenWork::Slot typed{"typed"};
inline constexpr ScreenWork::Slot typing{"typing"};
inline constexpr ScreenWork::Slot upload{"upload"};
inline constexpr ScreenWork::Slot verify{"verify"};
inline constexpr ScreenWork::Slot warn{"warn"};
inline constexpr ScreenWork::Slot write{"write"};
inline constexpr ScreenWork::Slot writeOff{"writeOff"};
} // namespace slot

// The work of the model calls that screens share and that write (one for the process): a call
// holds its once slot here, so a second call from any screen while the first runs sends nothing.
ScreenWork &sharedWrites();

// Runs step a turn of the event loop later, and again a turn later while it returns true and
// the ticket holds: a screen built in parts. Each turn waits for a timer, not a posted call:
// Qt delivers a chain of posted calls before any timer, so the window's own timers (and the
// stall probe) would wait for the whole chain.
void inTurns(QObject *context, ScreenWork::Ticket ticket, std::function<bool()> step);
