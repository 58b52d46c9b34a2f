#include "pages/print/mobile_print_page.h"

#include "nav/form_routes.h"
#include "model/print/mobile_printer.h"
#include "pages/print/print_scan_page.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/dialog/progress_dialog.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

MobilePrintPage::MobilePrintPage(PrinterTypes printer, QWidget *parent) : InfoPageState(parent), m_printer(printer) {}

QCoro::Task<void> MobilePrintPage::goSearchPrint() {
    const ScreenWork::Ticket self = work().alive();
    const ScreenWork::Answer<QVariant> answer = co_await self(Routes::inst().to(new PrintScanPage(m_printer)));
    if (answer.held() && answer.answer().typeId() == QMetaType::Bool && answer.answer().toBool())
        refresh();
}

QCoro::Task<void> MobilePrintPage::printFailDialog() {
    const ScreenWork::Ticket self = work().alive();
    if ((co_await self(MobilePrinter::inst().printFailDialog())).yes())
        co_await goSearchPrint();
}

std::pair<printjob::ReceiptJobProgress, std::function<void()>> MobilePrintPage::stepsPanel() {
    auto panel = std::make_shared<CancellableSteps>();
    printjob::ReceiptJobProgress progress = [panel](const printjob::ReceiptJobStep &step) {
        return panel->step(step.text, step.done, step.total, step.stoppable);
    };
    return {std::move(progress), [panel] { panel->end(); }};
}

QCoro::Task<void> MobilePrintPage::answerTap(printjob::PrintTap tap, std::function<QCoro::Task<void>()> print) {
    switch (tap) {
    case printjob::PrintTap::Ask:
    case printjob::PrintTap::Print: {
        QCoro::Task<void> job = print();
        co_await std::move(job);
        break;
    }
    case printjob::PrintTap::Toast:
        Toast::show(tt(QStringLiteral("正在连接,请稍后重试...")));
        break;
    case printjob::PrintTap::FailDialog:
        co_await printFailDialog();
        break;
    case printjob::PrintTap::Search:
        co_await goSearchPrint();
        break;
    }
}

QList<QWidget *> MobilePrintPage::buildHeaderActions() {
    auto *b = new QPushButton;
    b->setObjectName(QStringLiteral("switchPrinter"));
    b->setFlat(true);
    auto *col = new QVBoxLayout(b);
    col->setContentsMargins(4, 0, 4, 0);
    col->setSpacing(0);
    m_printerName = new QLabel;
    m_printerName->setFont(textStyle(10).font());
    setTextColor(m_printerName, WidgetTheme::grey());
    col->addWidget(m_printerName, 0, Qt::AlignHCenter);
    col->addWidget(new QLabel(tt(QStringLiteral("切换打印机"))), 0, Qt::AlignHCenter);
    b->setMinimumSize(90, 40);
    const ScreenWork::Ticket self = work().alive();
    connect(b, &QPushButton::clicked, this, [self, this] {
        if (self)
            goSearchPrint();
    });
    return {b};
}
