#include "forms/report/report_grid_tools.h"

#include "widgets/button/export_excel_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/model/lattice_row.h"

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

FormGridParams numberedGrid(FormGridController *controller, const QString &layoutKey, int pageSize, bool sums) {
    FormGridParams gp;
    gp.controller = controller;
    gp.pageSize = pageSize;
    gp.saveConfigKey = layoutKey;
    gp.actionColumns = {ActionColumn::number};
    gp.mode = LatticeGridMode::select;
    gp.showSumFooter = sums;
    return gp;
}

LatticeTextStyle cellText13() {
    LatticeTextStyle style;
    style.font.setPixelSize(13);
    return style;
}

void openRowsOnDoubleTap(FormGridParams &gp, std::function<void(const nlohmann::ordered_json &)> open) {
    gp.onRowDoubleTap = [open = std::move(open)](const LatticeRowPtr &row, int) {
        if (row)
            open(gridRowMap(*row));
    };
}
