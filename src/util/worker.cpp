#include "util/worker.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <exception>

namespace {
void drainWorkPool();

struct WorkPool : QThreadPool {
    WorkPool() {
        setObjectName(QStringLiteral("work"));
        setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
        // Drained while the application still exists, as Qt drains its global pool: a work
        // still running must not post its end to an application being torn down.
        qAddPostRoutine(drainWorkPool);
    }
};
Q_GLOBAL_STATIC(WorkPool, g_workPool)

void drainWorkPool() {
    if (g_workPool.exists())
        g_workPool->waitForDone();
}

// How often a running work's owner is looked at: a screen closed mid-work stops it this soon.
constexpr int kWorkerOwnerLookMs = 50;

bool workerOwnerLapsed(worker_detail::Run &run) {
    if (run.lapsed.load())
        return true;
    if (run.owner && !run.owner->valid()) {
        run.lapsed.store(true);
        return true;
    }
    return false;
}

void workerFinish(const std::shared_ptr<worker_detail::Run> &run) {
    run->finished = true;
    if (run->threw)
        qWarning("work on a worker failed: %s", qPrintable(run->error));
    const std::vector<std::coroutine_handle<>> waiters = std::exchange(run->waiters, {});
    for (const std::coroutine_handle<> waiter : waiters)
        waiter.resume();
}

void workerWatchOwner(std::shared_ptr<worker_detail::Run> run) {
    QTimer::singleShot(kWorkerOwnerLookMs, QCoreApplication::instance(), [run = std::move(run)]() mutable {
        if (!run->finished && !workerOwnerLapsed(*run))
            workerWatchOwner(std::move(run));
    });
}

void workerRunBody(worker_detail::Run &run, std::function<void()> &body) {
    try {
        body();
    } catch (const std::exception &e) {
        run.threw = true;
        run.error = QString::fromLocal8Bit(e.what());
    } catch (...) {
        run.threw = true;
        run.error = QStringLiteral("unknown exception");
    }
    // What the work holds is freed here, on the worker.
    body = nullptr;
}

struct EndAwaiter {
    worker_detail::Run *run;
    bool await_ready() const noexcept { return run->finished; }
    void await_suspend(std::coroutine_handle<> waiter) { run->waiters.push_back(waiter); }
    void await_resume() const noexcept {}
};
} // namespace

worker_detail::Run::~Run() = default;

void worker_detail::start(const std::shared_ptr<Run> &run, QThreadPool *pool, std::function<void()> body) {
    QCoreApplication *app = QCoreApplication::instance();
    if (!app) {
        // No event loop to come back to, so no window to keep answering either.
        workerRunBody(*run, body);
        workerFinish(run);
        return;
    }
    if (workerOwnerLapsed(*run)) {
        // Gone before it began: nothing runs, and the end still comes in a later turn.
        body = nullptr;
        QMetaObject::invokeMethod(app, [run] { workerFinish(run); }, Qt::QueuedConnection);
        return;
    }
    if (run->owner)
        workerWatchOwner(run);
    (pool ? pool : workPool())->start([run, body = std::move(body)]() mutable {
        workerRunBody(*run, body);
        // Posted after all the progress the work told, so it arrives after it.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [run] { workerFinish(run); }, Qt::QueuedConnection);
    });
}

void worker_detail::toWindow(const std::shared_ptr<Run> &run, std::function<void()> call) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [run, call = std::move(call)] {
            if (!run->finished && !workerOwnerLapsed(*run))
                call();
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> worker_detail::ended(std::shared_ptr<Run> run) { co_await EndAwaiter{run.get()}; }

WorkEnd worker_detail::endOf(const Run &run) {
    if (run.lapsed.load() || (run.owner && !run.owner->valid()))
        return WorkEnd::gone;
    if (run.threw)
        return WorkEnd::failed;
    if (run.cancelled.load() || (run.cancel && run.cancel->load()))
        return WorkEnd::cancelled;
    return WorkEnd::done;
}

QThreadPool *workPool() { return g_workPool(); }

void handToWorker(std::function<void()> work, QThreadPool *pool) {
    if (!QCoreApplication::instance()) {
        work();
        return;
    }
    (pool ? pool : workPool())->start([work = std::move(work)]() mutable {
        try {
            work();
        } catch (const std::exception &e) {
            qWarning("work on a worker failed: %s", e.what());
        } catch (...) {
            qWarning("work on a worker failed: unknown exception");
        }
        work = nullptr;
    });
}
