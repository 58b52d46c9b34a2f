#pragma once
// A step the print screen tests share: with the template picker opened by the screen's add
// button, the picker's blank "添加" is pressed, its editor closed unsaved, then the picker.
#include "model/print/print_model.h"
#include "pages/print/print_edit_template_page.h"
#include "pages/print/print_select_template_page.h"
#include "widgets/dialog/dialog_route.h"

#include <QCoroTask>
#include <QtTest>
#include <optional>

namespace printsteps {

inline void leaveABlankTemplateUnsaved() {
    PrintSelectTemplatePage *picker = nullptr;
    QTRY_VERIFY((picker = DialogRoute::top() ? DialogRoute::top()->findChild<PrintSelectTemplatePage *>() : nullptr));
    QTRY_VERIFY(picker->loaded());
    picker->addBlank();
    QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<PrintEditTemplatePage *>());
    QVERIFY(!PrintModel::instance().currentTemplate().id); // the engine holds the blank one
    DialogRoute::top()->pop();
    QTRY_VERIFY(DialogRoute::top() && DialogRoute::top()->findChild<PrintSelectTemplatePage *>());
    DialogRoute::top()->pop();
}

// The same, `adding` being the screen's add task: once it ends, the template the screen showed
// (`shown`) is the current one again.
inline void addBlankLeftUnsaved(QCoro::Task<void> adding, std::optional<qint64> shown) {
    leaveABlankTemplateUnsaved();
    if (QTest::currentTestFailed())
        return;
    QCoro::waitFor(std::move(adding));
    QTRY_COMPARE(PrintModel::instance().currentTemplate().id, shown);
}

} // namespace printsteps
