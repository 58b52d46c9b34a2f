#pragma once
// Long work on a worker thread, started and awaited from the window's thread, which never waits
// for it (on a one-core machine a wait held the window for as long as the work ran):
//   WorkOutcome<QByteArray> out = co_await runOnWorker([rows] { return encode(rows); });
//   if (!out) ...; // it threw (out.error, also logged), was cancelled, or its owner went
// The work may take a `const WorkerSide<P> &`: stopped() asks whether to end early, progress()
// tells the caller's onProgress on the window's thread, in the order told, all of it before the
// outcome and nothing after. With the owner's ticket the work is told to stop once the ticket
// lapses, and what it tells and gives is dropped: it ends quietly.
// The work holds copies of what it reads: the caller may be gone before it ends.
#include "util/screen_work.h"

#include <QCoroTask>
#include <QString>
#include <atomic>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

class QThreadPool;

enum class WorkEnd { done, cancelled, failed, gone };

struct WorkOptions {
    // None: the program's work pool (workPool()).
    QThreadPool *pool = nullptr;
    // Once it lapses (the owner gone, or a newer start of its slot) the work is told to stop,
    // and its progress and answer are dropped.
    std::optional<ScreenWork::Ticket> owner;
    // The caller's stop, which several runs may share.
    std::shared_ptr<std::atomic_bool> cancel;
};

template <class T> struct WorkOutcome {
    WorkEnd end = WorkEnd::gone;
    std::optional<T> value; // what the work gave: done, or cancelled after it gave something
    QString error;          // failed: what the work threw
    bool done() const { return end == WorkEnd::done; }
    explicit operator bool() const { return done(); }
    T &operator*() { return *value; }
    const T &operator*() const { return *value; }
    T *operator->() { return &*value; }
};

template <> struct WorkOutcome<void> {
    WorkEnd end = WorkEnd::gone;
    QString error;
    bool done() const { return end == WorkEnd::done; }
    explicit operator bool() const { return done(); }
};

namespace worker_detail {
// Shared by the window's thread and the worker.
struct Run {
    virtual ~Run();
    std::atomic_bool cancelled{false}; // WorkerJob::cancel
    std::atomic_bool lapsed{false};    // the owner's ticket was seen lapsed
    std::shared_ptr<std::atomic_bool> cancel;
    std::optional<ScreenWork::Ticket> owner; // the window's thread only, like the rest below
    bool finished = false;
    bool threw = false; // with error: written by the worker before it ends
    QString error;
    std::vector<std::coroutine_handle<>> waiters;

    bool stopped() const { return cancelled.load() || lapsed.load() || (cancel && cancel->load()); }
};

template <class T> struct TypedRun : Run {
    std::optional<T> value;
};
template <> struct TypedRun<void> : Run {};

// Runs body on the pool (what it throws is kept as the run's error) and then finishes the run
// on the window's thread, after everything the body told.
void start(const std::shared_ptr<Run> &run, QThreadPool *pool, std::function<void()> body);
// From the worker: call on the window's thread unless the run finished or its owner lapsed.
void toWindow(const std::shared_ptr<Run> &run, std::function<void()> call);
QCoro::Task<void> ended(std::shared_ptr<Run> run);
// The window's thread, once finished.
WorkEnd endOf(const Run &run);

template <class F, class Side> decltype(auto) call(F &work, const Side &side) {
    if constexpr (std::is_invocable_v<F &, const Side &>)
        return work(side);
    else
        return work();
}
template <class F, class Side>
using ResultOf = std::decay_t<decltype(call(std::declval<F &>(), std::declval<const Side &>()))>;

template <class T> QCoro::Task<WorkOutcome<T>> outcomeOf(std::shared_ptr<TypedRun<T>> run, bool take);
} // namespace worker_detail

// What the work sees of its caller, on the worker.
template <class P = void> class WorkerSide {
public:
    WorkerSide(std::shared_ptr<worker_detail::Run> run, std::function<void(P)> onProgress)
        : m_run(std::move(run)), m_onProgress(std::move(onProgress)) {}
    // Cancelled, or the owner went: end soon; what is given then is not used.
    bool stopped() const { return m_run->stopped(); }
    void progress(P value) const {
        if (m_onProgress)
            worker_detail::toWindow(m_run, [tell = m_onProgress, value = std::move(value)] { tell(value); });
    }

private:
    std::shared_ptr<worker_detail::Run> m_run;
    std::function<void(P)> m_onProgress;
};

template <> class WorkerSide<void> {
public:
    explicit WorkerSide(std::shared_ptr<worker_detail::Run> run) : m_run(std::move(run)) {}
    bool stopped() const { return m_run->stopped(); }

private:
    std::shared_ptr<worker_detail::Run> m_run;
};

// A started run that more than one coroutine awaits (a handle; copies share the run).
template <class T> class WorkerJob {
public:
    explicit WorkerJob(std::shared_ptr<worker_detail::TypedRun<T>> run) : m_run(std::move(run)) {}
    void cancel() const { m_run->cancelled.store(true); }
    bool finished() const { return m_run->finished; }
    QCoro::Task<void> ended() const { return worker_detail::ended(m_run); }
    // Each awaiter gets a copy of the answer.
    QCoro::Task<WorkOutcome<T>> outcome() const { return worker_detail::outcomeOf<T>(m_run, false); }
    // The one awaiter that takes the answer.
    QCoro::Task<WorkOutcome<T>> take() const { return worker_detail::outcomeOf<T>(m_run, true); }

private:
    std::shared_ptr<worker_detail::TypedRun<T>> m_run;
};

namespace worker_detail {
// Both forms of startOnWorker: `side` is the work's side of the run, made from `sideArgs`.
template <class Side, class F, class... SideArgs> auto startWith(F work, WorkOptions how, SideArgs &&...sideArgs) {
    using R = ResultOf<F, Side>;
    auto run = std::make_shared<TypedRun<R>>();
    run->cancel = std::move(how.cancel);
    run->owner = std::move(how.owner);
    Side side(run, std::forward<SideArgs>(sideArgs)...);
    worker_detail::start(run, how.pool, [target = run.get(), work = std::move(work), side = std::move(side)]() mutable {
        if constexpr (std::is_void_v<R>)
            worker_detail::call(work, side);
        else
            target->value.emplace(worker_detail::call(work, side));
    });
    return WorkerJob<R>(std::move(run));
}
} // namespace worker_detail

template <class P, class F>
auto startOnWorker(F work, std::function<void(P)> onProgress, WorkOptions how = {}) {
    return worker_detail::startWith<WorkerSide<P>>(std::move(work), std::move(how), std::move(onProgress));
}

template <class F> auto startOnWorker(F work, WorkOptions how = {}) {
    return worker_detail::startWith<WorkerSide<void>>(std::move(work), std::move(how));
}

template <class P, class F> auto runOnWorker(F work, std::function<void(P)> onProgress, WorkOptions how = {}) {
    return startOnWorker<P>(std::move(work), std::move(onProgress), std::move(how)).take();
}

template <class F> auto runOnWorker(F work, WorkOptions how = {}) {
    return startOnWorker(std::move(work), std::move(how)).take();
}

// Work whose end nobody awaits (freeing what the caller is done with, off its thread).
void handToWorker(std::function<void()> work, QThreadPool *pool = nullptr);

// The pool of the program's work when a caller names none. Not Qt's global pool: the window's
// own painting hands parts of big fills and smooth scaling to that one and waits for them
// (one thread on a one-core machine), so any long work there, a decode, a font read, a mail
// sent, held the window until it ended.
QThreadPool *workPool();

template <class T>
QCoro::Task<WorkOutcome<T>> worker_detail::outcomeOf(std::shared_ptr<TypedRun<T>> run, bool take) {
    // Made outside the co_await: g++ 12 may destroy temporaries of a co_await expression twice.
    QCoro::Task<void> waiting = ended(run);
    co_await std::move(waiting);
    WorkOutcome<T> out;
    out.end = endOf(*run);
    if (out.end == WorkEnd::failed)
        out.error = run->error;
    if constexpr (!std::is_void_v<T>) {
        if (out.end == WorkEnd::done || out.end == WorkEnd::cancelled) {
            if (take)
                out.value = std::move(run->value);
            else
                out.value = run->value;
        }
        if (take)
            run->value.reset();
    }
    co_return out;
}
