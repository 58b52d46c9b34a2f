#pragma once
// Tips of a plain text, the way most screens show one (defined in dialog_hooks.cpp).
#include <QString>
#include <QCoroTask>

namespace DialogTips {
// Shows the text through DialogHooks::showTips, when a dialog is installed; ends when it closes.
QCoro::Task<void> show(QString content);
} // namespace DialogTips
