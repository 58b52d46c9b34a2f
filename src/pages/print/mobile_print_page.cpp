#include "pages/print/mobile_print_page.h"

#include "forms/form_routes.h"
#include "model/mobile_printer.h"
#include "pages/print/print_scan_page.h"
#include "widgets/dialog/progress_dialog.h"

#include <memory>

MobilePrintPage::MobilePrintPage(PrinterTypes printer, QWidget *parent) : InfoPageState(parent), m_printer(printer) {}

QCoro::Task<void> MobilePrintPage::goSearchPrint() {
    const ScreenWork::Ticket self = work().alive();
    const QVariant answer = co_await Routes::inst().to(new PrintScanPage(m_printer));
    if (self && answer.typeId() == QMetaType::Bool && answer.toBool())
        refresh();
}

QCoro::Task<void> MobilePrintPage::printFailDialog() {
    const ScreenWork::Ticket self = work().alive();
    const bool scan = co_await MobilePrinter::inst().printFailDialog();
    if (scan && self)
        co_await goSearchPrint();
}

std::pair<printjob::ReceiptJobProgress, std::function<void()>> MobilePrintPage::stepsPanel() {
    auto panel = std::make_shared<CancellableSteps>();
    printjob::ReceiptJobProgress progress = [panel](const printjob::ReceiptJobStep &step) {
        return panel->step(step.text, step.done, step.total, step.stoppable);
    };
    return {std::move(progress), [panel] { panel->end(); }};
}
