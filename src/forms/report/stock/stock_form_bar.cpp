#include "forms/report/stock/stock_form_bar.h"
#include "forms/report/report_grid_tools.h"

#include "model/batch_exp_rules.h"
#include "util/language.h"
#include "widgets/button/ex_check_box.h"
#include "widgets/button/export_excel_button.h"
#include "widgets/button/menu_button.h"
#include "widgets/button/print_report_button.h"
#include "widgets/editor/search_editor.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

#include <QBoxLayout>

void addStockCodeNameSearch(QBoxLayout *bar, QWidget *owner, std::function<void(const QString &)> onSearch) {
    addToolSearch(bar, 200, findHint("货号", "品名"), std::move(onSearch), owner);
}

FormGridController *addStockGridTools(QBoxLayout *bar, QWidget *owner, const QString &title,
                                      std::function<void(qint64)> onWarehouse) {
    bar->addWidget(new SelectStockMenu(std::move(onWarehouse), 140, Qt::AlignLeft | Qt::AlignVCenter, owner));
    auto *ctrl = new FormGridController(owner);
    addExportAndPrint(bar, ctrl, title);
    return ctrl;
}

CheckBoxList *batchExpStateBoxes(int state, std::function<void(int)> onPick, QWidget *parent) {
    CheckBoxListParams states;
    states.labels = BatchExpRules::stateTexts();
    states.selectedIndex = state;
    states.onChanged = [onPick = std::move(onPick)](const QList<int> &chosen) {
        if (!chosen.isEmpty())
            onPick(chosen.first());
    };
    auto *boxes = new CheckBoxList(states, parent);
    boxes->setObjectName(QStringLiteral("batchExpStates"));
    return boxes;
}
