#include "forms/report/stock/stock_form_bar.h"

#include "model/bill/batch_exp_rules.h"
#include "util/language.h"
#include "widgets/button/ex_check_box.h"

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
