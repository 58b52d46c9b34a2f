#pragma once
// The dialogs the core needs before the dialog frame exists. The dialog frame installs its
// own tips and confirm dialogs here; the defaults are plain message boxes.
#include <QCoroTask>
#include <QString>
#include <functional>

struct TipsRequest {
    QString content;
    QString button;          // empty: the frame's default
    bool dismissible = true; // a tap beside the dialog closes it
};

struct ConfirmRequest {
    QString content;
    QString confirm;
    bool alignStart = false;
    bool dismissible = true;
};

class DialogHooks {
public:
    static std::function<QCoro::Task<void>(TipsRequest)> showTips;
    static std::function<QCoro::Task<bool>(ConfirmRequest)> showConfirm;
};
