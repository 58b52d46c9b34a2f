#pragma once
// What the desktop print windows share: the close that pops their own window, and for the bill
// and report windows the paper, the printer remembered under a key of each window, their
// settings panels and what the print buttons ask of the window.
#include "model/print/print_document.h"
#include "model/print/print_page_type.h"
#include "platform/print_service.h"
#include "widgets/state_page/window_state.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class SelectPrintPaper;
class SelectDeskTopPrinter;
class DesktopOtherPrintSet;
class DesktopPrintButton;

class DesktopPrintForm : public WindowState {
public:
    // The system's close request closes this window too.
    void onWindowClose() override;
    void close();

protected:
    using WindowState::WindowState;
};

class PaperPrintForm : public DesktopPrintForm {
public:
    virtual void onPageChanged(PrintPageType *paper) = 0;
    // The printer chosen in the panel, remembered for the next window of this kind.
    void onPrinterChanged(const PrinterDescription &printer);

    PrintPageType *currPageType() const { return m_currPageType; }
    const std::optional<PrinterDescription> &printer() const { return m_printer; }

    // ---- controls (tests)
    SelectPrintPaper *paperPanel() const { return m_paperPanel; }
    SelectDeskTopPrinter *printerPanel() const { return m_printerPanel; }
    DesktopOtherPrintSet *otherPanel() const { return m_otherPanel; }
    DesktopPrintButton *printButtons() const { return m_printButtons; }

protected:
    PaperPrintForm(PrintPageType *paper, QString printerKey, QWidget *parent);
    SelectPrintPaper *newPaperPanel(bool billOptions);
    SelectDeskTopPrinter *newPrinterPanel();
    // The print buttons: the printer, orientation and page format and what the window gives
    // (the document, its name and the address), read at each press while the window is there.
    DesktopPrintButton *newPrintButtons(std::function<QCoro::Task<std::optional<PrintDocument>>()> document,
                                        std::function<QString()> docName,
                                        std::function<std::optional<QString>()> email);

    PrintPageType *m_currPageType;
    std::optional<PrinterDescription> m_printer;
    SelectPrintPaper *m_paperPanel = nullptr;
    SelectDeskTopPrinter *m_printerPanel = nullptr;
    DesktopOtherPrintSet *m_otherPanel = nullptr;
    DesktopPrintButton *m_printButtons = nullptr;

private:
    QString m_printerKey;
};
