#pragma once
// A tab's form that may refuse to be closed (a bill with lines not saved): asked before its
// tab closes by the tab's button or the right mouse button.
#include <QCoroTask>

class TabCloseGuard {
public:
    virtual ~TabCloseGuard() = default;
    virtual QCoro::Task<bool> mayCloseTab() = 0;
};
