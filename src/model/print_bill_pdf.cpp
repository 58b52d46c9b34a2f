#include "model/print_bill_pdf.h"

#include "util/language.h"
#include "util/toast.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

QCoro::Task<std::optional<QByteArray>> PrintBillPdf::buildPdfBytes(PrtTemplateData tmpl, PrintPageType *paper,
                                                                   std::optional<qint64> billId) {
    Toast::show(tt("正在渲染打印数据..."), 100000);
    const QList<PrintPageEntry> pages = co_await _buildPageContent(tmpl, paper, billId, true);
    // The layout has told the user why (no template, no print font); callers test for none.
    if (pages.isEmpty() || !paper)
        co_return std::nullopt;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setTitle(tt("单据打印"));
        writer.setCreator(QStringLiteral("Quenlo"));
        QPainter painter;
        PrintPagePaint opt = paintOptions(*paper, tmpl, int(pages.size()), true);
        for (int i = 0; i < pages.size(); ++i) {
            // Taken after the layout: continuous paper has its measured height by now, and a
            // receipt is as tall as its content (the writer needs a finite page).
            const QSizeF size = pageSize(*paper, pages[i]);
            writer.setPageLayout(QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                             QPageLayout::Portrait, QMarginsF()));
            if (i == 0) {
                if (!painter.begin(&writer))
                    co_return std::nullopt;
            } else {
                writer.newPage();
            }
            opt.pageIndex = i;
            opt.pageHeight = size.height();
            opt.pageWidth = size.width();
            paintPage(painter, pages[i], opt);
        }
        painter.end();
    }
    Toast::dismissAll();
    co_return bytes;
}
