#include "model/print_bill_pdf.h"

#include "util/language.h"
#include "util/toast.h"

#include <QPainter>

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
    doc.paintPage = [pages, opt, sizes](QPainter &painter, int i) {
        PrintPagePaint o = opt;
        o.pageIndex = i;
        o.pageHeight = sizes[i].height();
        o.pageWidth = sizes[i].width();
        paintPage(painter, pages[i], o);
    };
    Toast::dismissAll();
    co_return doc;
}

QCoro::Task<std::optional<QByteArray>> PrintBillPdf::buildPdfBytes(PrtTemplateData tmpl, PrintPageType *paper,
                                                                   std::optional<qint64> billId) {
    const std::optional<PrintDocument> doc = co_await buildDocument(std::move(tmpl), paper, billId);
    if (!doc)
        co_return std::nullopt;
    co_return doc->toPdf();
}
