#include "model/print/print_document.h"

#include "util/worker.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QThreadPool>

namespace {
struct PrintWorkPool : QThreadPool {
    PrintWorkPool() {
        setObjectName(QStringLiteral("printWork"));
        setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    }
};
Q_GLOBAL_STATIC(PrintWorkPool, g_printWorkPool)
} // namespace

QThreadPool *printWorkPool() { return g_printWorkPool(); }

std::optional<QByteArray> PrintDocument::toPdf(const std::function<bool(int written)> &keepGoing) const {
    if (pageSizes.isEmpty() || !paintPage)
        return std::nullopt;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quenlo"));
        QPainter painter;
        for (int i = 0; i < pageSizes.size(); ++i) {
            if (keepGoing && !keepGoing(i)) {
                if (painter.isActive())
                    painter.end();
                return std::nullopt;
            }
            writer.setPageLayout(QPageLayout(QPageSize(pageSizes[i], QPageSize::Point, QString(), QPageSize::ExactMatch),
                                             QPageLayout::Portrait, QMarginsF()));
            if (i == 0) {
                if (!painter.begin(&writer))
                    return std::nullopt;
            } else {
                writer.newPage();
            }
            painter.save();
            paintPage(painter, i);
            painter.restore();
        }
        painter.end();
    }
    return bytes;
}

QCoro::Task<std::optional<QByteArray>> PrintDocument::toPdfInBackground() const {
    if (!paintsOnAnyThread)
        co_return toPdf();
    const PrintDocument doc = *this;
    QCoro::Task<WorkOutcome<std::optional<QByteArray>>> writing =
        runOnWorker([doc] { return doc.toPdf(); }, {.pool = printWorkPool()});
    WorkOutcome<std::optional<QByteArray>> written = co_await std::move(writing);
    std::optional<QByteArray> bytes;
    if (written)
        bytes = std::move(*written);
    co_return bytes;
}

QCoro::Task<std::optional<QByteArray>> PrintDocument::toPdfInBackground(PdfWriteControl control) const {
    const auto cancelled = control.cancelled;
    if (!paintsOnAnyThread)
        co_return toPdf([cancelled](int) { return !cancelled || !cancelled->load(); });
    // The pages written cross to the caller's thread, a few times a second at most.
    std::function<void(int)> told;
    const int total = pageCount();
    if (const auto onPages = control.onPages)
        told = [onPages, total](int written) { onPages(written, total); };
    const bool tells = bool(told);
    const PrintDocument doc = *this;
    QCoro::Task<WorkOutcome<std::optional<QByteArray>>> writing = runOnWorker<int>(
        [doc, tells](const WorkerSide<int> &side) {
            QElapsedTimer clock;
            clock.start();
            qint64 nextTold = kFirstPagesToldMs;
            return doc.toPdf([&](int written) {
                if (side.stopped())
                    return false;
                if (tells && clock.elapsed() >= nextTold) {
                    nextTold = clock.elapsed() + kPagesToldEveryMs;
                    side.progress(written);
                }
                return true;
            });
        },
        std::move(told), {.pool = printWorkPool(), .cancel = cancelled});
    WorkOutcome<std::optional<QByteArray>> written = co_await std::move(writing);
    // A cancel that came after the last page still gives nothing.
    std::optional<QByteArray> bytes;
    if (written)
        bytes = std::move(*written);
    co_return bytes;
}
