// The work an owner starts: a closed owner's continuation does nothing, an older answer of a
// slot is dropped, a second start of a running action is refused and its busy state ends
// however the action ends.
#include "util/screen_work.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <type_traits>
#include <stdexcept>

namespace tst_screen_work {

namespace {
// One answer the test gives when it likes.
class Pending : public QObject {
    Q_OBJECT
public:
    bool fail = false;
    // The awaiting coroutine resumes from the event loop, so the answer lets it run.
    void answer(bool failed = false) {
        fail = failed;
        Q_EMIT answered();
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
Q_SIGNALS:
    void answered();
};

QCoro::Task<bool> request(Pending *p) {
    co_await qCoro(p, &Pending::answered);
    co_return !p->fail;
}

// An owner as a screen or a page model is: state, and work that writes into it after awaits.
// Each await goes through its ticket, so no check is written after it.
struct Owner {
    ScreenWork work;
    QStringList shown;
    int saves = 0;

    QCoro::Task<void> load(QString what, Pending *p) {
        auto t = work.latest(slot::page);
        if (!(co_await t(request(p))).held())
            co_return;
        shown << what;
    }
    QCoro::Task<void> refresh(Pending *p) {
        auto t = work.alive();
        if (!(co_await t(request(p))).held())
            co_return;
        shown << QStringLiteral("refreshed");
    }
    QCoro::Task<bool> save(Pending *p, bool throws = false) {
        auto busy = work.once(slot::save);
        if (!busy)
            co_return false;
        ++saves;
        const ScreenWork::Answer<bool> ok = co_await busy(request(p));
        if (throws)
            throw std::runtime_error("answer unreadable");
        if (!ok.held())
            co_return false;
        shown << (ok.yes() ? QStringLiteral("saved") : QStringLiteral("refused"));
        co_return ok.yes();
    }
};

QCoro::Task<void> voidRequest(Pending *p, int *ran) {
    co_await request(p);
    ++*ran;
}

QCoro::Task<bool> throwingRequest(Pending *p) {
    co_await request(p);
    throw std::runtime_error("answer unreadable");
}

// What an await through a ticket gave back: nothing yet, an answer, or nothing (stale).
enum class Got { Waiting, Answer, Failed, Nothing };

QCoro::Task<void> awaitThrough(ScreenWork::Ticket t, Pending *p, bool voidWork, Got *got) {
    if (voidWork) {
        int ran = 0;
        const bool held = co_await t(voidRequest(p, &ran));
        *got = held ? Got::Answer : Got::Nothing;
        co_return;
    }
    const ScreenWork::Answer<bool> ok = co_await t(request(p));
    *got = !ok.held() ? Got::Nothing : ok.yes() ? Got::Answer : Got::Failed;
}

QCoro::Task<void> pressThrough(ScreenWork &work, Pending *p, bool voidWork, Got *got) {
    auto busy = work.once(slot::save);
    if (voidWork) {
        int ran = 0;
        *got = co_await busy(voidRequest(p, &ran)) ? Got::Answer : Got::Nothing;
        co_return;
    }
    const ScreenWork::Answer<bool> ok = co_await busy(request(p));
    *got = !ok.held() ? Got::Nothing : ok.yes() ? Got::Answer : Got::Failed;
}

// Waits for the save slot through a ticket of the owner's work, then counts itself in.
QCoro::Task<void> waitForSave(ScreenWork &work, QStringList *order, QString name, bool *held) {
    const ScreenWork::Ticket t = work.alive();
    QCoro::Task<void> free = work.whenFree(slot::save);
    *held = co_await t(std::move(free));
    *order << name;
}

// An answer awaited through a ticket is read, never tested as a bool: "the screen is still
// there" is not "yes". (tst_screen_work_trap shows such a test does not build.)
template <typename A>
concept testedAsBool = std::is_constructible_v<bool, A> || requires(A a) { !a; } || requires(A a) { a == true; };
static_assert(!testedAsBool<ScreenWork::Answer<bool>>);
static_assert(!testedAsBool<ScreenWork::Answer<QVariant>>);
template <typename T>
using AwaitedThrough = decltype(std::declval<ScreenWork::Ticket>()(std::declval<QCoro::Task<T>>()));
static_assert(std::is_same_v<AwaitedThrough<bool>, QCoro::Task<ScreenWork::Answer<bool>>>);
static_assert(std::is_same_v<AwaitedThrough<QVariant>, QCoro::Task<ScreenWork::Answer<QVariant>>>);
static_assert(std::is_same_v<AwaitedThrough<std::optional<int>>, QCoro::Task<std::optional<int>>>);
static_assert(std::is_same_v<AwaitedThrough<QString>, QCoro::Task<std::optional<QString>>>);
static_assert(std::is_same_v<AwaitedThrough<void>, QCoro::Task<bool>>);
static_assert(std::is_same_v<decltype(std::declval<ScreenWork::Busy>()(std::declval<QCoro::Task<bool>>())),
                             QCoro::Task<ScreenWork::Answer<bool>>>);

template <typename T>
QCoro::Task<T> answerWith(Pending *p, T answer) {
    co_await qCoro(p, &Pending::answered);
    co_return answer;
}

QCoro::Task<void> swallow(QCoro::Task<bool> task, bool *threw) {
    try {
        co_await std::move(task);
    } catch (const std::exception &) {
        *threw = true;
    }
}
} // namespace

class TstScreenWork : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two loads of one slot, the answers in either order: only the later start shows.
    void latestDropsTheOlderAnswer_data() {
        QTest::addColumn<bool>("firstAnswersLast");
        QTest::newRow("first answers last") << true;
        QTest::newRow("answers in order") << false;
    }
    void latestDropsTheOlderAnswer() {
        QFETCH(bool, firstAnswersLast);
        Owner o;
        Pending a, b;
        auto ta = o.load(QStringLiteral("A"), &a);
        auto tb = o.load(QStringLiteral("B"), &b);
        if (firstAnswersLast) {
            b.answer();
            a.answer();
        } else {
            a.answer();
            b.answer();
        }
        QCOMPARE(o.shown, QStringList{QStringLiteral("B")});
    }

    // Slots are apart: a newer start of one slot leaves another's answer current.
    void slotsAreIndependent() {
        ScreenWork work;
        const auto partner = work.latest(slot::partner);
        const auto sums = work.latest(slot::sums);
        work.latest(slot::partner);
        QVERIFY(!partner);
        QVERIFY(sums);
        work.drop(slot::sums);
        QVERIFY(!sums);
        QVERIFY(sums.ownerAlive());
    }

    // The owner closes while each kind of work waits: nothing of it runs afterwards.
    void closedOwnerIsNeverTouched_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("alive") << QStringLiteral("alive");
        QTest::newRow("latest") << QStringLiteral("latest");
        QTest::newRow("once") << QStringLiteral("once");
    }
    void closedOwnerIsNeverTouched() {
        QFETCH(QString, kind);
        auto o = std::make_unique<Owner>();
        Pending p;
        QCoro::Task<void> t1;
        QCoro::Task<bool> t2;
        if (kind == QLatin1String("alive"))
            t1 = o->refresh(&p);
        else if (kind == QLatin1String("latest"))
            t1 = o->load(QStringLiteral("A"), &p);
        else
            t2 = o->save(&p);
        o.reset(); // ASan reports any write into the freed owner
        p.answer();
        QVERIFY(true);
    }

    // end() stops the work of an owner that is closed but not yet freed.
    void endStopsWorkBeforeTheDestructor() {
        Owner o;
        Pending p, q;
        auto t = o.refresh(&p);
        auto s = o.save(&q);
        o.work.end();
        p.answer();
        q.answer();
        QVERIFY(o.shown.isEmpty());
        QVERIFY(!o.work.once(slot::save));
        QVERIFY(!o.work.latest(slot::page));
    }

    // A second press while the first runs sends nothing; after the end, the next press runs.
    void onceRefusesASecondStart_data() {
        QTest::addColumn<bool>("refused");
        QTest::newRow("saved") << false;
        QTest::newRow("refused by the service") << true;
    }
    void onceRefusesASecondStart() {
        QFETCH(bool, refused);
        Owner o;
        QStringList told;
        o.work.onBusyChanged([&told](const QString &slot, bool busy) { told << slot + (busy ? "+" : "-"); });
        Pending p;
        auto first = o.save(&p);
        QVERIFY(o.work.isBusy(slot::save));
        Pending never;
        auto second = o.save(&never);
        QVERIFY(second.isReady());
        QCOMPARE(o.saves, 1);
        p.answer(refused);
        QVERIFY(!o.work.isBusy(slot::save));
        QCOMPARE(told, (QStringList{QStringLiteral("save+"), QStringLiteral("save-")}));
        QCOMPARE(o.shown, QStringList{refused ? QStringLiteral("refused") : QStringLiteral("saved")});
        Pending again;
        auto third = o.save(&again);
        QCOMPARE(o.saves, 2);
        again.answer();
    }

    // An action that ends by an exception ends its busy state too.
    void onceEndsOnAnException() {
        Owner o;
        Pending p;
        bool threw = false;
        auto t = swallow(o.save(&p, true), &threw);
        QVERIFY(o.work.isBusy(slot::save));
        p.answer();
        QVERIFY(threw);
        QVERIFY(!o.work.isBusy(slot::save));
        QVERIFY(!o.work.isBusy());
    }

    // An await through a ticket gives the answer back only while the ticket holds, for work
    // with an answer and for work without one, and keeps a refusal apart from a stale answer.
    void heldAwait_data() {
        QTest::addColumn<QString>("ticket");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("voidWork");
        QTest::addColumn<int>("expected");
        for (const bool voidWork : {false, true}) {
            const char *const kind = voidWork ? " (no answer)" : " (answer)";
            QTest::addRow("alive, nothing%s", kind) << "alive" << "nothing" << voidWork << int(Got::Answer);
            QTest::addRow("alive, owner ended%s", kind) << "alive" << "ended" << voidWork << int(Got::Nothing);
            QTest::addRow("alive, another slot starts%s", kind) << "alive" << "newer" << voidWork << int(Got::Answer);
            QTest::addRow("latest, nothing%s", kind) << "latest" << "nothing" << voidWork << int(Got::Answer);
            QTest::addRow("latest, newer start%s", kind) << "latest" << "newer" << voidWork << int(Got::Nothing);
            QTest::addRow("latest, dropped%s", kind) << "latest" << "dropped" << voidWork << int(Got::Nothing);
            QTest::addRow("latest, owner ended%s", kind) << "latest" << "ended" << voidWork << int(Got::Nothing);
        }
        QTest::newRow("refused by the service") << "alive" << "refused" << false << int(Got::Failed);
    }
    void heldAwait() {
        QFETCH(QString, ticket);
        QFETCH(QString, meanwhile);
        QFETCH(bool, voidWork);
        QFETCH(int, expected);
        ScreenWork work;
        Pending p;
        Got got = Got::Waiting;
        auto t = awaitThrough(ticket == QLatin1String("latest") ? work.latest(slot::list) : work.alive(), &p, voidWork, &got);
        QCOMPARE(int(got), int(Got::Waiting));
        if (meanwhile == QLatin1String("ended"))
            work.end();
        else if (meanwhile == QLatin1String("newer"))
            work.latest(slot::list);
        else if (meanwhile == QLatin1String("dropped"))
            work.drop(slot::list);
        p.answer(meanwhile == QLatin1String("refused"));
        QVERIFY(t.isReady());
        QCOMPARE(int(got), expected);
    }

    // The owner is freed while its work waits: the await ends with nothing, under ASan too.
    void heldAwaitOwnerFreed_data() {
        QTest::addColumn<bool>("voidWork");
        QTest::addColumn<bool>("press");
        QTest::newRow("ticket, answer") << false << false;
        QTest::newRow("ticket, no answer") << true << false;
        QTest::newRow("press, answer") << false << true;
        QTest::newRow("press, no answer") << true << true;
    }
    void heldAwaitOwnerFreed() {
        QFETCH(bool, voidWork);
        QFETCH(bool, press);
        auto work = std::make_unique<ScreenWork>();
        Pending p;
        Got got = Got::Waiting;
        auto t = press ? pressThrough(*work, &p, voidWork, &got) : awaitThrough(work->alive(), &p, voidWork, &got);
        work.reset();
        p.answer();
        QVERIFY(t.isReady());
        QCOMPARE(int(got), int(Got::Nothing));
    }

    // A wait for a slot ends at once when it is free and, after a release, on a later turn of
    // the event loop, never inside the release; a slot taken again before the waiter's turn is
    // waited for again. An owner ended or freed meanwhile wakes the waiter with nothing.
    void whenFree_data() {
        QTest::addColumn<QString>("how"); // "free", "released", "taken again", "ended", "freed"
        for (const char *how : {"free", "released", "taken again", "ended", "freed"})
            QTest::newRow(how) << QString::fromLatin1(how);
    }
    void whenFree() {
        QFETCH(QString, how);
        auto work = std::make_unique<ScreenWork>();
        QStringList order;
        bool held = false;
        std::optional<ScreenWork::Busy> busy;
        if (how != QLatin1String("free"))
            busy.emplace(work->once(slot::save));
        auto waiting = waitForSave(*work, &order, QStringLiteral("waiter"), &held);
        if (how == QLatin1String("free")) {
            QVERIFY(waiting.isReady());
            QVERIFY(held);
            return;
        }
        QVERIFY(!waiting.isReady());
        if (how == QLatin1String("ended"))
            work->end();
        else if (how == QLatin1String("freed"))
            work.reset();
        else
            busy->release();
        QVERIFY(!waiting.isReady()); // never inside the release
        order << QStringLiteral("released");
        if (how == QLatin1String("taken again")) {
            busy.emplace(work->once(slot::save)); // before the waiter's turn comes
            QVERIFY(busy->started());
            QTest::qWait(20); // an end that must not come has had its time
            QVERIFY(!waiting.isReady());
            busy->release();
        }
        QTRY_VERIFY(waiting.isReady());
        QCOMPARE(order, (QStringList{QStringLiteral("released"), QStringLiteral("waiter")}));
        QCOMPARE(held, how == QLatin1String("released") || how == QLatin1String("taken again"));
        busy.reset(); // a Busy of a freed owner lets go of nothing
    }

    // A second press while the first runs: its await gives nothing at once and sends nothing;
    // the first gets its answer, and the slot is free for the next press.
    void heldAwaitSecondPress_data() {
        QTest::addColumn<bool>("voidWork");
        QTest::newRow("answer") << false;
        QTest::newRow("no answer") << true;
    }
    void heldAwaitSecondPress() {
        QFETCH(bool, voidWork);
        ScreenWork work;
        Pending p, never;
        Got first = Got::Waiting, second = Got::Waiting;
        auto a = pressThrough(work, &p, voidWork, &first);
        auto b = pressThrough(work, &never, voidWork, &second);
        QCOMPARE(int(first), int(Got::Waiting));
        QVERIFY(work.isBusy(slot::save));
        p.answer();
        QCOMPARE(int(first), int(Got::Answer));
        QVERIFY(!work.isBusy(slot::save));
        never.answer();
        QCOMPARE(int(second), int(Got::Nothing));
        Got third = Got::Waiting;
        Pending again;
        auto c = pressThrough(work, &again, voidWork, &third);
        QVERIFY(work.isBusy(slot::save));
        again.answer();
        QCOMPARE(int(third), int(Got::Answer));
    }

    // Work that throws: the exception reaches the awaiting coroutine and the press ends.
    void heldAwaitThrows() {
        ScreenWork work;
        Pending p;
        bool threw = false;
        bool after = false;
        auto run = [&]() -> QCoro::Task<void> {
            auto busy = work.once(slot::save);
            try {
                co_await busy(throwingRequest(&p));
                after = true;
            } catch (const std::exception &) {
                threw = true;
            }
        };
        auto t = run();
        QVERIFY(work.isBusy(slot::save));
        p.answer();
        QVERIFY(threw);
        QVERIFY(!after);
        QVERIFY(!work.isBusy(slot::save));
    }

    // What the await hands back, by the work's answer, while the ticket holds and after it
    // went: a "no" stays a no (never "still open, so yes"), an empty optional answer and a
    // gone owner are both one empty optional.
    void answerHandedBack_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("gone");
        QTest::addColumn<QString>("expected");
        for (const bool gone : {false, true}) {
            const char *when = gone ? ", owner gone" : "";
            QTest::addRow("no%s", when) << "no" << gone << (gone ? "gone" : "held no");
            QTest::addRow("yes%s", when) << "yes" << gone << (gone ? "gone" : "held yes");
            QTest::addRow("variant false%s", when) << "variant" << gone << (gone ? "gone" : "held false");
            QTest::addRow("optional empty%s", when) << "empty" << gone << "empty";
            QTest::addRow("optional 0%s", when) << "zero" << gone << (gone ? "empty" : "0");
        }
    }
    void answerHandedBack() {
        QFETCH(QString, kind);
        QFETCH(bool, gone);
        QFETCH(QString, expected);
        auto work = std::make_unique<ScreenWork>();
        Pending p;
        QString got;
        auto run = [&](ScreenWork::Ticket t) -> QCoro::Task<void> {
            if (kind == QLatin1String("no") || kind == QLatin1String("yes")) {
                QCoro::Task<bool> asked = answerWith(&p, kind == QLatin1String("yes"));
                const ScreenWork::Answer<bool> a = co_await t(std::move(asked));
                got = !a.held() ? QStringLiteral("gone") : a.yes() ? QStringLiteral("held yes") : QStringLiteral("held no");
            } else if (kind == QLatin1String("variant")) {
                QCoro::Task<QVariant> asked = answerWith(&p, QVariant(false));
                const ScreenWork::Answer<QVariant> a = co_await t(std::move(asked));
                got = !a.held() ? QStringLiteral("gone") : QStringLiteral("held ") + a.answer().toString();
            } else {
                QCoro::Task<std::optional<int>> asked =
                    answerWith(&p, kind == QLatin1String("zero") ? std::optional<int>(0) : std::nullopt);
                const std::optional<int> a = co_await t(std::move(asked));
                got = a ? QString::number(*a) : QStringLiteral("empty");
            }
        };
        auto task = run(work->alive());
        if (gone)
            work.reset();
        p.answer();
        QCOMPARE(got, expected);
    }

    // Slots of one kind per record: each record's is its own, and a slot is told by its name.
    void keyedSlots() {
        ScreenWork work;
        QStringList told;
        work.onBusyChanged([&told](const QString &slot, bool busy) { told << slot + (busy ? "+" : "-"); });
        auto one = work.once({slot::status, 1});
        auto again = work.once({slot::status, 1});
        auto two = work.once({slot::status, 2});
        QVERIFY(one);
        QVERIFY(!again);
        QVERIFY(two);
        QVERIFY(!work.isBusy(slot::status));
        one.release();
        QVERIFY(!work.isBusy({slot::status, 1}));
        QVERIFY(work.isBusy({slot::status, 2}));
        QCOMPARE(told, (QStringList{QStringLiteral("status:1+"), QStringLiteral("status:2+"), QStringLiteral("status:1-")}));
    }

    // A listener that removes itself while told is not called again.
    void listenerRemovedWhileTold() {
        ScreenWork work;
        int calls = 0;
        int id = 0;
        id = work.onBusyChanged([&](const QString &, bool) {
            ++calls;
            work.removeBusyListener(id);
        });
        auto busy = work.once(slot::save);
        busy.release();
        QCOMPARE(calls, 1);
        QVERIFY(!busy.started());
    }

    // A screen built in parts: a timer of the window fires between two parts (a chain of
    // posted calls ran every part before any timer), and the chain stops when the step says
    // so, when its ticket goes stale or when its context goes.
    void partsLetTimersRunBetween() {
        QObject context;
        QTimer other;
        int ticks = 0;
        QObject::connect(&other, &QTimer::timeout, &other, [&] { ++ticks; });
        other.setTimerType(Qt::PreciseTimer);
        other.start(1);
        ScreenWork work;
        QList<int> ticksAtPart;
        inTurns(&context, work.latest(slot::parts), [&] {
            ticksAtPart << ticks;
            // A part that takes a while: the timer is due when it ends.
            QElapsedTimer busy;
            busy.start();
            while (busy.elapsed() < 3) {
            }
            return ticksAtPart.size() < 5;
        });
        QTRY_COMPARE(ticksAtPart.size(), 5);
        for (qsizetype i = 1; i < ticksAtPart.size(); ++i)
            QVERIFY2(ticksAtPart[i] > ticksAtPart[i - 1], qPrintable(QString::number(i)));
        QTest::qWait(20); // a part that must not come: a fixed wait is the check
        QCOMPARE(ticksAtPart.size(), 5);
    }
    void partsStop_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("stale ticket") << QStringLiteral("stale");
        QTest::newRow("context gone") << QStringLiteral("context");
        QTest::newRow("owner ended") << QStringLiteral("ended");
    }
    void partsStop() {
        QFETCH(QString, how);
        auto context = std::make_unique<QObject>();
        ScreenWork work;
        int parts = 0;
        inTurns(context.get(), work.latest(slot::parts), [&] {
            ++parts;
            return true;
        });
        QTRY_VERIFY(parts >= 2);
        if (how == QLatin1String("stale"))
            work.latest(slot::parts);
        else if (how == QLatin1String("context"))
            context.reset();
        else
            work.end();
        const int stopped = parts;
        QTest::qWait(30); // a part that must not come has had its time
        QCOMPARE(parts, stopped);
    }
};

QTEST_GUILESS_MAIN(TstScreenWork)

#include "tst_screen_work.moc"

} // namespace tst_screen_work
