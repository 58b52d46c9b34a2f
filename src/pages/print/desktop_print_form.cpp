#include "pages/print/desktop_print_form.h"

#include "nav/form_routes.h"
#include "util/sp_util.h"
#include "widgets/print/print_widgets.h"

void DesktopPrintForm::onWindowClose() { close(); }

void DesktopPrintForm::close() {
    for (WindowFrame *w : FormRoutes::windows())
        if (w->page() == this && w->route()) {
            w->route()->pop();
            return;
        }
    Routes::inst().back();
}

PaperPrintForm::PaperPrintForm(PrintPageType *paper, QString printerKey, QWidget *parent)
    : DesktopPrintForm(parent), m_currPageType(paper), m_printerKey(std::move(printerKey)) {
    if (const auto stored = SpUtil::getObject(m_printerKey); stored && !stored->empty())
        m_printer = PrinterDescription::fromJson(*stored);
}

void PaperPrintForm::onPrinterChanged(const PrinterDescription &printer) {
    m_printer = printer;
    SpUtil::putObject(m_printerKey, printer.toJson());
    if (m_printerPanel)
        m_printerPanel->setPrinterName(printer.name);
}

SelectPrintPaper *PaperPrintForm::newPaperPanel(bool billOptions) {
    m_paperPanel = new SelectPrintPaper(m_currPageType, [this](PrintPageType *paper) { onPageChanged(paper); },
                                        billOptions);
    return m_paperPanel;
}

SelectDeskTopPrinter *PaperPrintForm::newPrinterPanel() {
    m_printerPanel = new SelectDeskTopPrinter(m_printer ? std::optional<QString>(m_printer->name) : std::nullopt,
                                              [this](const PrinterDescription &printer) { onPrinterChanged(printer); });
    return m_printerPanel;
}

DesktopPrintButton *PaperPrintForm::newPrintButtons(std::function<QCoro::Task<std::optional<PrintDocument>>()> document,
                                                    std::function<QString()> docName,
                                                    std::function<std::optional<QString>()> email) {
    const ScreenWork::Ticket self = work().alive();
    DesktopPrintButtonParams p;
    p.printer = [self, this] { return self ? this->m_printer : std::nullopt; };
    p.buildPdf = [self, document = std::move(document)]() -> QCoro::Task<std::optional<PrintDocument>> {
        if (!self)
            co_return std::nullopt;
        // Made outside the co_await (g++ 12 may destroy its temporaries twice).
        QCoro::Task<std::optional<PrintDocument>> built = document();
        co_return co_await std::move(built);
    };
    p.landscape = [self, this] { return self && this->m_currPageType && this->m_currPageType->landscape; };
    p.pageFormat = [self, this] {
        return self && this->m_currPageType ? this->m_currPageType->getFormat() : PrintPageFormat{};
    };
    p.docName = [self, docName = std::move(docName)] { return self ? docName() : QString(); };
    p.email = [self, email = std::move(email)] { return self ? email() : std::nullopt; };
    m_printButtons = new DesktopPrintButton(p);
    return m_printButtons;
}
