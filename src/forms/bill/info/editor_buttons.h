#pragma once
// The buttons of the bill's cash and expense editors: reached by Tab like the editors' fields,
// and the foot's "放弃" and "保存" in one size and look.
#include "widgets/button/ex_icon_button.h"

#include <functional>

ExIconButton *editorButton(ExIconButtonParams p, const QString &name);
// "放弃", 100 by 33 with a grey border.
ExIconButtonParams editorCancelParams(std::function<void()> onCancel);
// "保存", 100 by 33 filled in the primary colour; the caller gives its press.
ExIconButtonParams editorSaveParams();
