#include "json/json_error.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

Q_LOGGING_CATEGORY(lcJson, "erp.json")

namespace {
thread_local JsonReadFrame *t_top = nullptr;
thread_local bool t_inPart = false;

// Below this a list is read in one run: threads cost more than they save.
constexpr qsizetype kPartMinimum = 1024;
constexpr int kMaxParts = 8;
} // namespace

JsonReadScope::JsonReadScope(const char *type) {
    m_frame.type = type;
    m_frame.parent = t_top;
    t_top = &m_frame;
}

JsonReadScope::JsonReadScope(const JsonReadFrame &callers) {
    m_frame = callers;
    t_top = &m_frame;
}

JsonReadScope::~JsonReadScope() { t_top = m_frame.parent; }

int jsonReadPartCount(qsizetype n) {
    if (t_inPart || n < 2 * kPartMinimum)
        return 1;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::min<qsizetype>({qsizetype(kMaxParts), qsizetype(cores), n / kPartMinimum}));
}

void jsonReadInParts(qsizetype n, int parts, JsonReadScope &scope, const std::function<void(qsizetype)> &readOne) {
    // Rows past a known failure need no reading.
    std::atomic<qsizetype> failedAt{n};
    std::mutex failureLock;
    std::exception_ptr failure;
    qsizetype failureIndex = n;
    const auto run = [&](qsizetype first, qsizetype last, JsonReadScope &at) {
        for (qsizetype i = first; i < last; ++i) {
            if (i > failedAt.load(std::memory_order_relaxed))
                return;
            at.setIndex(i);
            try {
                readOne(i);
            } catch (...) {
                const std::lock_guard lock(failureLock);
                if (i < failureIndex) {
                    failureIndex = i;
                    failure = std::current_exception();
                    failedAt.store(i, std::memory_order_relaxed);
                }
                return;
            }
        }
    };
    const auto bound = [&](int part) { return n * part / parts; };
    const JsonReadFrame callers = scope.frame();
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(parts - 1));
    const bool wasInPart = t_inPart;
    t_inPart = true;
    for (int part = 1; part < parts; ++part) {
        try {
            threads.emplace_back([&, part] {
                t_inPart = true;
                JsonReadScope at(callers);
                run(bound(part), bound(part + 1), at);
            });
        } catch (const std::system_error &) {
            JsonReadScope at(callers); // no thread to be had: read the part here
            run(bound(part), bound(part + 1), at);
        }
    }
    run(0, bound(1), scope);
    t_inPart = wasInPart;
    for (auto &t : threads)
        t.join();
    if (failure) {
        scope.setIndex(failureIndex);
        std::rethrow_exception(failure);
    }
}

QString jsonReadPath() {
    QStringList parts;
    for (auto *f = t_top; f; f = f->parent) {
        QString part;
        if (!f->parent)
            part = QString::fromLatin1(f->type);
        if (f->key && *f->key) {
            if (!part.isEmpty())
                part += QLatin1Char('.');
            part += QString::fromUtf8(f->key);
        }
        if (f->key && f->index >= 0)
            part += QStringLiteral("[%1]").arg(f->index);
        parts.prepend(part);
    }
    QString out;
    for (const auto &p : parts) {
        if (p.isEmpty())
            continue;
        if (!out.isEmpty())
            out += QLatin1Char('.');
        out += p;
    }
    return out;
}

void jsonLog(const QString &line) { qCDebug(lcJson).noquote() << line; }

void jsonLogFailure(const QString &typeName, const QString &error) {
    const QString path = jsonReadPath();
    qCDebug(lcJson).noquote() << QStringLiteral("asT<%1> %2 %3").arg(typeName, error, path.isEmpty() ? QStringLiteral("-") : path);
}
