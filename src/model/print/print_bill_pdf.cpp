#include "model/print/print_bill_pdf.h"

#include "util/language.h"
#include "util/toast.h"

#include <QHash>
#include <QPainter>

namespace {

// The pages with rows, cells and template rows of their own: the layout's are shared with the
// print model, which the window goes on changing (and a photo's download fills in) while a
// worker writes the PDF.
QList<PrintPageEntry> ownPages(QList<PrintPageEntry> pages) {
    QHash<const PrintRow *, PrintRowPtr> rows;
    QHash<const PrintCell *, PrintCellPtr> cells;
    QHash<const PrtTemplateDataRow *, std::shared_ptr<PrtTemplateDataRow>> templates;
    const auto ownCells = [&cells](QList<PrintCellPtr> &list) {
        for (PrintCellPtr &c : list) {
            if (!c)
                continue;
            PrintCellPtr &own = cells[c.get()];
            if (!own)
                own = std::make_shared<PrintCell>(*c);
            c = own;
        }
    };
    const auto ownRow = [&](const PrintRowPtr &r) -> PrintRowPtr {
        if (!r)
            return r;
        PrintRowPtr &own = rows[r.get()];
        if (!own) {
            own = std::make_shared<PrintRow>(*r);
            ownCells(own->cells);
            ownCells(own->tableHeadCells);
            if (own->templateRow) {
                auto &t = templates[own->templateRow.get()];
                if (!t)
                    t = std::make_shared<PrtTemplateDataRow>(*own->templateRow);
                own->templateRow = t;
            }
        }
        return own;
    };
    for (PrintPageEntry &page : pages)
        for (PrintPageBox &b : page.boxes) {
            b.row = ownRow(b.row);
            b.drawn = ownRow(b.drawn);
        }
    return pages;
}

} // namespace

QCoro::Task<std::optional<PrintDocument>> PrintBillPdf::buildDocument(PrtTemplateData tmpl, PrintPageType *paper,
                                                                      std::optional<qint64> billId) {
    Toast::show(tt("正在渲染打印数据..."), 100000);
    const QList<PrintPageEntry> pages = co_await _buildPageContent(tmpl, paper, billId, true);
    // The layout has told the user why (no template, no print font); callers test for none.
    if (pages.isEmpty() || !paper)
        co_return std::nullopt;
    PrintDocument doc;
    doc.title = tt("单据打印");
    // Taken after the layout: continuous paper has its measured height by now, and a receipt
    // is as tall as its content (the writer needs a finite page).
    for (const PrintPageEntry &page : pages)
        doc.pageSizes << pageSize(*paper, page);
    const PrintPagePaint opt = paintOptions(*paper, tmpl, int(pages.size()), true);
    const QList<QSizeF> sizes = doc.pageSizes;
    // The painter holds its own pages and the options read here (font, size, label), so a
    // long bill's PDF is written on a worker.
    doc.paintPage = [pages = ownPages(pages), opt, sizes](QPainter &painter, int i) {
        PrintPagePaint o = opt;
        o.pageIndex = i;
        o.pageHeight = sizes[i].height();
        o.pageWidth = sizes[i].width();
        paintPage(painter, pages[i], o);
    };
    doc.paintsOnAnyThread = true;
    Toast::dismissAll();
    co_return doc;
}

QCoro::Task<std::optional<QByteArray>> PrintBillPdf::buildPdfBytes(PrtTemplateData tmpl, PrintPageType *paper,
                                                                   std::optional<qint64> billId) {
    const std::optional<PrintDocument> doc = co_await buildDocument(std::move(tmpl), paper, billId);
    if (!doc)
        co_return std::nullopt;
    QCoro::Task<std::optional<QByteArray>> writing = doc->toPdfInBackground();
    co_return co_await std::move(writing);
}
