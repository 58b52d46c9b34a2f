#include "forms/report/report_grid_tools.h"

#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"

#include <QBoxLayout>

void addExportAndPrint(QBoxLayout *bar, FormGridController *controller, const QString &title, int gap) {
    ExportExcelButtonParams ep;
    ep.controller = controller;
    ep.title = title;
    bar->addWidget(exportExcelButton(ep));
    if (gap > 0)
        bar->addSpacing(gap);
    PrintReportButtonParams pp;
    pp.controller = controller;
    pp.title = title;
    bar->addWidget(printReportButton(pp));
}
