#include "model/print_document.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroFuture>
#include <QElapsedTimer>
#include <QPointer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtConcurrent>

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
    const QFuture<std::optional<QByteArray>> writing = QtConcurrent::run([doc] { return doc.toPdf(); });
    co_return co_await writing;
}

QCoro::Task<std::optional<QByteArray>> PrintDocument::toPdfInBackground(PdfWriteControl control) const {
    const auto cancelled = control.cancelled;
    if (!paintsOnAnyThread)
        co_return toPdf([cancelled](int) { return !cancelled || !cancelled->load(); });
    // The pages written cross to the caller's thread, a few times a second at most.
    QPointer<QObject> receiver(QCoreApplication::instance());
    const auto onPages = control.onPages;
    const int total = pageCount();
    const PrintDocument doc = *this;
    const QFuture<std::optional<QByteArray>> writing = QtConcurrent::run([doc, cancelled, onPages, receiver, total] {
        QElapsedTimer clock;
        clock.start();
        qint64 nextTold = kFirstPagesToldMs;
        return doc.toPdf([&](int written) {
            if (cancelled && cancelled->load())
                return false;
            if (onPages && receiver && clock.elapsed() >= nextTold) {
                nextTold = clock.elapsed() + kPagesToldEveryMs;
                QMetaObject::invokeMethod(
                    receiver, [onPages, written, total] { onPages(written, total); }, Qt::QueuedConnection);
            }
            return true;
        });
    });
    std::optional<QByteArray> bytes = co_await writing;
    if (cancelled && cancelled->load())
        bytes.reset();
    co_return bytes;
}
