#pragma once
// What the bill and label print pages share: the printer search they open when no printer
// answers, the fail dialog that leads there, and the cancellable panel a print job reports to.
#include "model/print/print_jobs.h"
#include "util/pub_enums.h"
#include "widgets/state_page/info_page_state.h"

#include <QCoroTask>
#include <functional>

class QLabel;
class QPushButton;

class MobilePrintPage : public InfoPageState {
public:
    // The printer search; a printer found there shows on the page.
    QCoro::Task<void> goSearchPrint();
    QCoro::Task<void> printFailDialog();
    QLabel *printerLabel() const { return m_printerName; }

protected:
    MobilePrintPage(PrinterTypes printer, QWidget *parent);
    // The page shown again from its model.
    virtual void refresh() = 0;
    // A job's progress and its end, both to one panel whose "取消" (or Escape) stops the job;
    // the panel comes with the first step.
    static std::pair<printjob::ReceiptJobProgress, std::function<void()>> stepsPanel();
    // A job given the steps panel's two ends; it ends when the job does.
    template <typename Start>
    static QCoro::Task<void> runWithSteps(Start start) {
        auto steps = stepsPanel();
        // Made outside the co_await (g++ 12 may destroy its temporaries twice).
        auto job = start(std::move(steps.first), std::move(steps.second));
        co_await std::move(job);
    }
    // The header's button to the printer search, over the printer's name.
    QList<QWidget *> buildHeaderActions() override;
    // The print button's answer (an Ask already confirmed): `print` runs the job.
    QCoro::Task<void> answerTap(printjob::PrintTap tap, std::function<QCoro::Task<void>()> print);

    QLabel *m_printerName = nullptr;

private:
    PrinterTypes m_printer;
};
