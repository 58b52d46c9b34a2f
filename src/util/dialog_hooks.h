#pragma once
// What the core asks of the user: tips, confirmations, typed input, a busy indicator and
// toasts. The core holds only these seams; the UI library installs its dialogs at start-up
// (wireApplication) and tests install scripted fakes. Without an installer nothing is shown:
// tips end at once, a confirmation is refused, input is cancelled.
#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

enum class ToastPosition { Center, BottomCenter, TopCenter };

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

struct InputRequest {
    QString title;
    std::optional<QString> initial;
    std::optional<int> decimalPlaces; // a number field with at most these decimals
    int maxLength = 50;
};

struct ToastRequest {
    QString text;
    int durationMs = 4000;
    std::optional<ToastPosition> position;
};

class DialogHooks {
public:
    static std::function<QCoro::Task<void>(TipsRequest)> showTips;
    static std::function<QCoro::Task<bool>(ConfirmRequest)> showConfirm;
    // The text when confirmed, none when cancelled.
    static std::function<QCoro::Task<std::optional<QString>>(InputRequest)> showInput;
    // A busy indicator with an optional title, until hideProgress (or the next toast dismissal).
    static std::function<void(std::optional<QString> title)> showProgress;
    static std::function<void()> hideProgress;
    static std::function<void(ToastRequest)> showToast;
    static std::function<void()> dismissToasts;

    // Back to the defaults that show nothing.
    static void reset();
};
