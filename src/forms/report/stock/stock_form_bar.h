#pragma once
// The batch expiry state boxes of the stock forms and pages.
#include <QString>
#include <functional>

class CheckBoxList;
class QWidget;

// The batch expiry states, one picked (`state` first), named "batchExpStates"; a pick calls
// `onPick` with its index (the desktop form and the compact page alike).
CheckBoxList *batchExpStateBoxes(int state, std::function<void(int)> onPick, QWidget *parent);
