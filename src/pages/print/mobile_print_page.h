#pragma once
// What the bill and label print pages share: the printer search they open when no printer
// answers, the fail dialog that leads there, and the cancellable panel a print job reports to.
#include "model/print_jobs.h"
#include "util/pub_enums.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <functional>

class MobilePrintPage : public InfoPageState {
public:
    // The printer search; a printer found there shows on the page.
    QCoro::Task<void> goSearchPrint();
    QCoro::Task<void> printFailDialog();

protected:
    MobilePrintPage(PrinterTypes printer, QWidget *parent);
    // The page shown again from its model.
    virtual void refresh() = 0;
    // A job's progress and its end, both to one panel whose "取消" (or Escape) stops the job;
    // the panel comes with the first step.
    static std::pair<printjob::ReceiptJobProgress, std::function<void()>> stepsPanel();

private:
    PrinterTypes m_printer;
};
