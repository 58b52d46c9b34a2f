#pragma once
// A step the print screen tests share: with the template picker opened by the screen's add
// button, the picker's blank "添加" is pressed, its editor closed unsaved, then the picker.
#include "model/print_model.h"
#include "pages/print/print_edit_template_page.h"
#include "pages/print/print_select_template_page.h"
#include "widgets/dialog/dialog_route.h"

#include <QtTest>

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

} // namespace printsteps
