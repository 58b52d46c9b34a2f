#pragma once
// A laid-out document as its page sizes and the one painter that draws a page. The same
// painter writes the PDF and draws on a printer, so what is saved is what prints.
// Lengths are PDF points; the painter's origin is the page's top-left corner.
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QThreadPool;

// The workers of long print work: layouts, PDF writing, the preview's pages. Qt's painting
// hands parts of big fills and smooth scaling to its global pool and waits for them there, so
// a long job in that pool (a single thread on a one-core machine) held the window's thread
// until it was through.
QThreadPool *printWorkPool();

// How a long PDF write is watched and stopped: onPages (on the caller's thread) is told the
// pages written and the pages in all, now and then once the write has run a while; setting
// `cancelled` stops it at the next page, and the write then gives nothing.
struct PdfWriteControl {
    std::function<void(int done, int total)> onPages;
    std::shared_ptr<std::atomic_bool> cancelled;
    static PdfWriteControl stoppable() {
        PdfWriteControl c;
        c.cancelled = std::make_shared<std::atomic_bool>(false);
        return c;
    }
};

struct PrintDocument {
    QString title;
    QList<QSizeF> pageSizes; // finite, one per page
    std::function<void(QPainter &painter, int page)> paintPage;
    // The painter reads only what it holds (no screen or process state): it may run on a worker.
    bool paintsOnAnyThread = false;

    int pageCount() const { return int(pageSizes.size()); }
    // One PDF page per entry at its size; none when there is nothing to write or the writer
    // cannot start.
    // `keepGoing` is asked before each page with the pages written so far; false stops the
    // write, which then gives nothing.
    std::optional<QByteArray> toPdf(const std::function<bool(int written)> &keepGoing = {}) const;
    // toPdf on a worker when the painter allows it, else here; the document is copied in.
    QCoro::Task<std::optional<QByteArray>> toPdfInBackground() const;
    QCoro::Task<std::optional<QByteArray>> toPdfInBackground(PdfWriteControl control) const;
    // How long a write runs before it first tells its pages, and then how often.
    static constexpr int kFirstPagesToldMs = 300;
    static constexpr int kPagesToldEveryMs = 100;
};
