// The work an owner starts: a closed owner's continuation does nothing, an older answer of a
// slot is dropped, a second start of a running action is refused and its busy state ends
// however the action ends.
#include "util/screen_work.h"

#include <QCoroSignal>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <memory>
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
struct Owner {
    ScreenWork work;
    QStringList shown;
    int saves = 0;

    QCoro::Task<void> load(QString what, Pending *p) {
        auto t = work.latest("page");
        co_await request(p);
        if (!t)
            co_return;
        shown << what;
    }
    QCoro::Task<void> refresh(Pending *p) {
        auto t = work.alive();
        co_await request(p);
        if (!t)
            co_return;
        shown << QStringLiteral("refreshed");
    }
    QCoro::Task<bool> save(Pending *p, bool throws = false) {
        auto busy = work.once("save");
        if (!busy)
            co_return false;
        ++saves;
        const bool ok = co_await request(p);
        if (throws)
            throw std::runtime_error("answer unreadable");
        if (!busy)
            co_return false;
        shown << (ok ? QStringLiteral("saved") : QStringLiteral("refused"));
        co_return ok;
    }
};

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
        const auto partner = work.latest("partner");
        const auto sums = work.latest("sums");
        work.latest("partner");
        QVERIFY(!partner);
        QVERIFY(sums);
        work.drop("sums");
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
        QVERIFY(!o.work.once("save"));
        QVERIFY(!o.work.latest("page"));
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
        QVERIFY(o.work.isBusy("save"));
        Pending never;
        auto second = o.save(&never);
        QVERIFY(second.isReady());
        QCOMPARE(o.saves, 1);
        p.answer(refused);
        QVERIFY(!o.work.isBusy("save"));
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
        QVERIFY(o.work.isBusy("save"));
        p.answer();
        QVERIFY(threw);
        QVERIFY(!o.work.isBusy("save"));
        QVERIFY(!o.work.isBusy());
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
        auto busy = work.once("save");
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
        inTurns(&context, work.latest("parts"), [&] {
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
        QTest::qWait(20);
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
        inTurns(context.get(), work.latest("parts"), [&] {
            ++parts;
            return true;
        });
        QTRY_VERIFY(parts >= 2);
        if (how == QLatin1String("stale"))
            work.latest("parts");
        else if (how == QLatin1String("context"))
            context.reset();
        else
            work.end();
        const int stopped = parts;
        QTest::qWait(30);
        QCOMPARE(parts, stopped);
    }
};

QTEST_GUILESS_MAIN(TstScreenWork)

#include "tst_screen_work.moc"

} // namespace tst_screen_work
