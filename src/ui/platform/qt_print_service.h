#pragma once
// The system print service on Qt: the printers of QPrinterInfo, the system print dialog with
// the remembered printer preselected, and the document's painter drawing into the QPrinter.
#include "platform/print_service.h"

#include <functional>

class QPrinter;

class QtPrintService : public PrintService {
public:
    QList<PrinterDescription> printers() override;
    QCoro::Task<PrintJobResult> print(PrintJob job) override;

    // The dialog step: false when the user cancelled. Unset: the system print dialog. Tests
    // put their own (a PDF file as output, no dialog).
    static inline std::function<bool(QPrinter &printer)> askDialog;
    // Sets the job's page on a printer (the format in points, landscape as given).
    static void applyFormat(QPrinter &printer, const PrintJob &job);
    // Draws every page of the job; false with the reason when the printer refuses.
    static bool paintJob(QPrinter &printer, const PrintJob &job, QString *error);
};
