// Work on a worker: the window's thread keeps turning while it runs, its progress arrives there
// in order and before the outcome, a cancel stops it, an owner gone mid-work ends it quietly,
// and what it throws comes back as a failure.
#include "util/worker.h"

#include "test_env.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QThreadPool>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <stdexcept>

namespace tst_worker {

namespace {
// Long work that ends when told to, or after ten seconds so that a fault fails, not hangs.
int workUntilStopped(const WorkerSide<int> &side) {
    QElapsedTimer clock;
    clock.start();
    int n = 0;
    while (!side.stopped() && clock.elapsed() < 10000) {
        side.progress(++n);
        QThread::msleep(2);
    }
    return n;
}

// What an owner's work left behind, kept outside the owner so it can be read once it is gone.
struct Seen {
    QList<int> told;
    bool continued = false;
    bool ended = false;
    WorkEnd end = WorkEnd::done;
};

// An owner as a screen is: its work writes into it after the await.
struct Owner {
    ScreenWork work;
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
    int value = 0;

    QCoro::Task<void> load(bool tells, std::shared_ptr<Seen> out) {
        const ScreenWork::Ticket t = work.alive();
        WorkOutcome<int> got;
        if (tells) {
            QCoro::Task<WorkOutcome<int>> running =
                runOnWorker<int>(workUntilStopped, [this](int n) { seen->told << n; }, {.owner = t});
            got = co_await std::move(running);
        } else {
            QCoro::Task<WorkOutcome<int>> running = runOnWorker(
                [](const WorkerSide<> &side) {
                    QElapsedTimer clock;
                    clock.start();
                    while (!side.stopped() && clock.elapsed() < 10000)
                        QThread::msleep(2);
                    return 1;
                },
                {.owner = t});
            got = co_await std::move(running);
        }
        out->ended = true;
        out->end = got.end;
        if (!got)
            co_return;
        out->continued = true;
        value = *got;
    }
};
} // namespace

class TstWorker : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersWhileTheWindowTurns() {
        // The work waits for a timer of the window's thread: a window that waited for the work
        // would never fire it.
        auto gate = std::make_shared<QSemaphore>();
        QTimer::singleShot(20, this, [gate] { gate->release(); });
        const QThread *window = QThread::currentThread();
        const WorkOutcome<QString> out = testenv::wait(runOnWorker([gate, window] {
            if (!gate->tryAcquire(1, 10000))
                return QStringLiteral("the window waited");
            return QThread::currentThread() == window ? QStringLiteral("on the window's thread")
                                                      : QStringLiteral("answered");
        }));
        QCOMPARE(out.end, WorkEnd::done);
        QCOMPARE(*out, QStringLiteral("answered"));
    }

    void progressInOrderBeforeTheOutcome() {
        QList<int> told;
        bool offWindow = false;
        const QThread *window = QThread::currentThread();
        bool outcomeSeen = false;
        int toldAtOutcome = -1;
        QCoro::Task<WorkOutcome<int>> running = runOnWorker<int>(
            [](const WorkerSide<int> &side) {
                for (int i = 1; i <= 500; ++i)
                    side.progress(i);
                return 500;
            },
            [&](int n) {
                told << n;
                offWindow |= QThread::currentThread() != window;
                if (outcomeSeen)
                    toldAtOutcome = -2; // progress after the outcome
            });
        const WorkOutcome<int> out = testenv::wait([&]() -> QCoro::Task<WorkOutcome<int>> {
            WorkOutcome<int> got = co_await std::move(running);
            outcomeSeen = true;
            toldAtOutcome = int(told.size());
            co_return got;
        }());
        QCOMPARE(*out, 500);
        QCOMPARE(toldAtOutcome, 500);
        QTest::qWait(20); // a report past the last that must not come has had its time
        QCOMPARE(told.size(), qsizetype(500));
        for (int i = 0; i < told.size(); ++i)
            QCOMPARE(told[i], i + 1);
        QVERIFY(!offWindow);
    }

    void cancelStops_data() {
        QTest::addColumn<bool>("byFlag");
        QTest::newRow("the caller's flag") << true;
        QTest::newRow("the job's cancel") << false;
    }
    void cancelStops() {
        QFETCH(bool, byFlag);
        const auto flag = std::make_shared<std::atomic_bool>(false);
        QList<int> told;
        std::optional<WorkerJob<int>> job;
        job = startOnWorker<int>(workUntilStopped, [&](int n) {
            told << n;
            if (n == 3) {
                if (byFlag)
                    flag->store(true);
                else
                    job->cancel();
            }
        }, {.cancel = flag});
        QElapsedTimer clock;
        clock.start();
        const WorkOutcome<int> out = testenv::wait(job->take());
        QVERIFY2(clock.elapsed() < 5000, "the work went on after the cancel");
        QCOMPARE(out.end, WorkEnd::cancelled);
        QVERIFY(!out.done());
        QVERIFY(out.value && *out.value >= 3);
        QVERIFY(job->finished());
        QCOMPARE(told.value(2), 3);
    }

    void ownerGoneEndsQuietly_data() {
        QTest::addColumn<bool>("tells");
        QTest::newRow("work that tells progress") << true;
        QTest::newRow("work that only looks whether to stop") << false;
    }
    void ownerGoneEndsQuietly() {
        QFETCH(bool, tells);
        auto owner = std::make_unique<Owner>();
        const auto seen = owner->seen;
        const auto out = std::make_shared<Seen>();
        owner->load(tells, out);
        if (tells)
            QTRY_VERIFY(seen->told.size() >= 3);
        else
            QTest::qWait(30); // the work is under way
        owner.reset(); // a callback or a continuation into it now would be a use after free
        const qsizetype toldBefore = seen->told.size();
        QTRY_VERIFY_WITH_TIMEOUT(out->ended, 5000);
        QCOMPARE(out->end, WorkEnd::gone);
        QVERIFY(!out->continued);
        QTest::qWait(20); // a report that must not come has had its time
        QCOMPARE(seen->told.size(), toldBefore);
    }

    void newerStartLapsesTheOlder() {
        ScreenWork work;
        const ScreenWork::Ticket older = work.latest(slot::page);
        auto gate = std::make_shared<QSemaphore>();
        QCoro::Task<WorkOutcome<int>> first = runOnWorker(
            [gate] {
                gate->tryAcquire(1, 10000);
                return 1;
            },
            {.owner = older});
        const ScreenWork::Ticket newer = work.latest(slot::page);
        gate->release();
        const WorkOutcome<int> out = testenv::wait(std::move(first));
        QCOMPARE(out.end, WorkEnd::gone);
        QVERIFY(!out.value);
        const WorkOutcome<int> second = testenv::wait(runOnWorker([] { return 2; }, {.owner = newer}));
        QCOMPARE(*second, 2);
    }

    void thrownIsReported() {
        QTest::ignoreMessage(QtWarningMsg, "work on a worker failed: disk full");
        const WorkOutcome<int> out =
            testenv::wait(runOnWorker([]() -> int { throw std::runtime_error("disk full"); }));
        QCOMPARE(out.end, WorkEnd::failed);
        QCOMPARE(out.error, QStringLiteral("disk full"));
        QVERIFY(!out.value);

        QTest::ignoreMessage(QtWarningMsg, "work on a worker failed: no room");
        const WorkOutcome<void> none = testenv::wait(runOnWorker([] { throw std::runtime_error("no room"); }));
        QCOMPARE(none.end, WorkEnd::failed);
        QCOMPARE(none.error, QStringLiteral("no room"));
    }

    void awaitedTwice() {
        auto gate = std::make_shared<QSemaphore>();
        const WorkerJob<QString> job = startOnWorker([gate] {
            gate->tryAcquire(1, 10000);
            return QStringLiteral("laid out");
        });
        bool waited = false;
        QCoro::Task<void> other = [](WorkerJob<QString> job, bool *waited) -> QCoro::Task<void> {
            co_await job.ended();
            *waited = true;
        }(job, &waited);
        QVERIFY(!job.finished());
        gate->release();
        const WorkOutcome<QString> out = testenv::wait(job.outcome());
        QCOMPARE(*out, QStringLiteral("laid out"));
        QTRY_VERIFY(waited);
        // Awaited once it has ended, it answers at once.
        const WorkOutcome<QString> again = testenv::wait(job.outcome());
        QCOMPARE(*again, QStringLiteral("laid out"));
    }

    void handedWorkFreesOffTheWindow() {
        struct Held {
            std::shared_ptr<std::atomic<const QThread *>> freedOn;
            ~Held() { *freedOn = QThread::currentThread(); }
        };
        auto freedOn = std::make_shared<std::atomic<const QThread *>>(nullptr);
        auto held = std::make_shared<Held>();
        held->freedOn = freedOn;
        handToWorker([held = std::move(held)]() mutable { held.reset(); });
        QTRY_VERIFY(freedOn->load() != nullptr);
        QVERIFY(freedOn->load() != QThread::currentThread());
    }

    // Qt's painting hands parts of a big blended fill to its global pool and waits for them
    // there (one thread on a one-core machine): the program's work runs on a pool of its own,
    // so a long one leaves that pool free and the window paints while it runs.
    void longWorkLeavesQtsPoolFree() {
        QThreadPool *global = QThreadPool::globalInstance();
        QVERIFY(workPool() != global);
        const int threads = global->maxThreadCount();
        global->setMaxThreadCount(1);
        const auto restore = qScopeGuard([&] { global->setMaxThreadCount(threads); });
        auto gate = std::make_shared<QSemaphore>();
        auto running = std::make_shared<QSemaphore>();
        std::optional<WorkerJob<void>> held = startOnWorker([gate, running] {
            running->release();
            gate->acquire();
        });
        const auto open = qScopeGuard([&] {
            gate->release();
            QTRY_COMPARE(workPool()->activeThreadCount(), 0);
        });
        QVERIFY(running->tryAcquire(1, 10000));
        handToWorker([gate] { gate->acquire(); });
        QCOMPARE(global->activeThreadCount(), 0);
        QImage image(1200, 900, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.fillRect(image.rect(), QColor(0, 0, 0, 128));
        }
        QCOMPARE(image.pixelColor(600, 450).red(), image.pixelColor(0, 0).red());
        QVERIFY(image.pixelColor(600, 450).red() < 200);
        QCOMPARE(workPool()->activeThreadCount(), qMin(2, workPool()->maxThreadCount()));
        gate->release(); // the handed work's
    }
};

QTEST_GUILESS_MAIN(TstWorker)

#include "tst_worker.moc"

} // namespace tst_worker
