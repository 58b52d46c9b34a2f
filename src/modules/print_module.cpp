// The system print service, a module of its own: Qt PrintSupport (and the print system's
// libraries it pulls in) is loaded with the first print job or printer list, not at each start.
#include "ui/platform/desktop_services.h"

#include "util/dialog_hooks.h"
#include "util/language.h"

#include <QApplication>
#include <QCoroTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <chrono>
#include <cmath>
#include <type_traits>

namespace {
std::optional<QString> printerInfoText(const QString &text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

bool qtPrintDialog(QPrinter &printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}
} // namespace

QList<PrinterDescription> QtPrintService::printers() {
    QList<PrinterDescription> out;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters()) {
        PrinterDescription d;
        d.url = info.printerName();
        d.name = info.description().isEmpty() ? info.printerName() : info.description();
        d.model = printerInfoText(info.makeAndModel());
        d.location = printerInfoText(info.location());
        d.isDefault = info.isDefault() || info.printerName() == defaultName;
        d.available = info.state() != QPrinter::Error;
        out << d;
    }
    return out;
}

void QtPrintService::applyFormat(QPrinter &printer, const PrintJob &job) {
    const PrintPageFormat &f = job.format;
    const double width = f.width;
    // A receipt roll has no height of its own: the document's pages give it.
    const double height = std::isfinite(f.height) && f.height > 0
                              ? f.height
                              : job.document.pageSizes.value(0, QSizeF(width, width * 3)).height();
    // The format already has landscape applied; the page size is given upright.
    const QSizeF upright = job.landscape ? QSizeF(height, width) : QSizeF(width, height);
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(upright, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(f.marginLeft, f.marginTop, f.marginRight, f.marginBottom),
                                      QPageLayout::Point));
}

QCoro::Task<PrintJobResult> QtPrintService::paintJob(QPrinter &printer, const PrintJob &job) {
    const PrintDocument &doc = job.document;
    PrintJobResult out{PrintJobResult::Kind::Failed, QString()};
    if (doc.pageCount() == 0 || !doc.paintPage) {
        out.error = tt(QStringLiteral("没有可打印的页面"));
        co_return out;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        out.error = ttArgs(QStringLiteral("打印机%s无法开始打印"), {printer.printerName()});
        co_return out;
    }
    // A long document is painted a page a turn of the window's loop, its pages counted in the bar.
    const bool counted = doc.pageCount() > 1;
    const QString progress = tt(QStringLiteral("正在打印..."));
    // The document is laid out in points.
    const double scale = printer.resolution() / 72.0;
    bool refused = false, stopped = false;
    for (int i = 0; i < doc.pageCount() && !refused; ++i) {
        if (counted) {
            if (!job.progress)
                DialogHooks::showProgressBar({progress, i, doc.pageCount()});
            else if (!job.progress(i, doc.pageCount())) {
                stopped = true;
                break;
            }
            co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        }
        if (i > 0 && !printer.newPage()) {
            refused = true;
            break;
        }
        painter.save();
        painter.scale(scale, scale);
        doc.paintPage(painter, i);
        painter.restore();
    }
    if (stopped) {
        // An engine that can drop a begun job does so here. Not all can (the PDF writer cannot,
        // and some end the document instead), so a file being written is removed as well: a
        // stopped job leaves no half document behind.
        printer.abort();
        painter.end();
        if (!printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        out.kind = PrintJobResult::Kind::Cancelled;
        co_return out;
    }
    painter.end();
    if (counted && !job.progress)
        DialogHooks::hideProgress();
    if (refused || printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        out.error = ttArgs(QStringLiteral("打印机%s拒绝了打印任务"), {printer.printerName()});
    else
        out.kind = PrintJobResult::Kind::Printed;
    co_return out;
}

QCoro::Task<PrintJobResult> QtPrintService::print(PrintJob job) {
    QPrinter printer(QPrinter::HighResolution);
    if (job.printer && !job.printer->url.isEmpty())
        printer.setPrinterName(job.printer->url);
    printer.setDocName(job.name);
    applyFormat(printer, job);
    const bool asked = askDialog ? askDialog(printer) : qtPrintDialog(printer);
    if (!asked)
        co_return PrintJobResult{PrintJobResult::Kind::Cancelled, QString()};
    // The dialog's paper choice does not replace the document's page.
    if (!job.usePrinterSettings)
        applyFormat(printer, job);
    co_return co_await paintJob(printer, job);
}

extern "C" Q_DECL_EXPORT PrintService *erpCreatePrintService() { return new QtPrintService; }
static_assert(std::is_same_v<decltype(&erpCreatePrintService), PrintModule::Create>);
