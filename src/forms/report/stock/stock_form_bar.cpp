#include "forms/report/stock/stock_form_bar.h"
#include "forms/report/report_grid_tools.h"

#include "util/language.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

#include <QBoxLayout>

void addStockCodeNameSearch(QBoxLayout *bar, QWidget *owner, std::function<void(const QString &)> onSearch) {
    SearchEditorParams sp;
    sp.width = 200;
    sp.height = 32;
    sp.hint = ttArgs(QStringLiteral("输入%s%s等找"), {tt(QStringLiteral("货号")), tt(QStringLiteral("品名"))});
    sp.onSearch = std::move(onSearch);
    bar->addWidget(new SearchEditor(sp, owner));
}

FormGridController *addStockGridTools(QBoxLayout *bar, QWidget *owner, const QString &title,
                                      std::function<void(qint64)> onWarehouse) {
    bar->addWidget(new SelectStockMenu(std::move(onWarehouse), 140, Qt::AlignLeft | Qt::AlignVCenter, owner));
    auto *ctrl = new FormGridController(owner);
    addExportAndPrint(bar, ctrl, title);
    return ctrl;
}
