#include "ui/platform/qt_print_service.h"

#include "util/language.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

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

bool QtPrintService::paintJob(QPrinter &printer, const PrintJob &job, QString *error) {
    const PrintDocument &doc = job.document;
    if (doc.pageCount() == 0 || !doc.paintPage) {
        *error = tt(QStringLiteral("没有可打印的页面"));
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = ttArgs(QStringLiteral("打印机%s无法开始打印"), {printer.printerName()});
        return false;
    }
    // The document is laid out in points.
    const double scale = printer.resolution() / 72.0;
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            *error = ttArgs(QStringLiteral("打印机%s拒绝了打印任务"), {printer.printerName()});
            return false;
        }
        painter.save();
        painter.scale(scale, scale);
        doc.paintPage(painter, i);
        painter.restore();
    }
    painter.end();
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted) {
        *error = ttArgs(QStringLiteral("打印机%s拒绝了打印任务"), {printer.printerName()});
        return false;
    }
    return true;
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
    QString error;
    if (!paintJob(printer, job, &error))
        co_return PrintJobResult{PrintJobResult::Kind::Failed, error};
    co_return PrintJobResult{PrintJobResult::Kind::Printed, QString()};
}
