#include "model/print_document.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QtConcurrent>

std::optional<QByteArray> PrintDocument::toPdf() const {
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
