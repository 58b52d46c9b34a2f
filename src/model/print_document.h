#pragma once
// A laid-out document as its page sizes and the one painter that draws a page. The same
// painter writes the PDF and draws on a printer, so what is saved is what prints.
// Lengths are PDF points; the painter's origin is the page's top-left corner.
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QSizeF>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

struct PrintDocument {
    QString title;
    QList<QSizeF> pageSizes; // finite, one per page
    std::function<void(QPainter &painter, int page)> paintPage;
    // The painter reads only what it holds (no screen or process state): it may run on a worker.
    bool paintsOnAnyThread = false;

    int pageCount() const { return int(pageSizes.size()); }
    // One PDF page per entry at its size; none when there is nothing to write or the writer
    // cannot start.
    std::optional<QByteArray> toPdf() const;
    // toPdf on a worker when the painter allows it, else here; the document is copied in.
    QCoro::Task<std::optional<QByteArray>> toPdfInBackground() const;
};
