#pragma once
// What the core asks of the user: tips, confirmations, typed input, a busy indicator and
// toasts. The core holds only these seams; the UI library installs its dialogs at start-up
// (wireApplication) and tests install scripted fakes. Without an installer nothing is shown:
// tips end at once, a confirmation is refused, input is cancelled.
#include "entity/bill/bill_type.h"
#include "json/json_value.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

enum class ToastPosition { Center, BottomCenter, TopCenter };

// The title comes last: callers fill the first members by position.
struct TipsRequest {
    QString content;
    QString button;          // empty: the frame's default
    bool dismissible = true; // a tap beside the dialog closes it
    QString title;           // empty: the frame's default ("提示")
};

struct ConfirmRequest {
    QString content;
    QString confirm;
    QString cancel;     // empty: the frame's default
    bool defOk = true;  // the confirm button is the default one
    bool alignStart = false;
    bool dismissible = true;
    std::optional<double> fontSize; // none: the frame's size
    bool warning = false;           // the content drawn bold red
};

struct InputRequest {
    QString title;
    std::optional<QString> initial;
    std::optional<int> decimalPlaces; // a number field with at most these decimals
    int maxLength = 50;
    bool markedTitle = false; // "‡" spans bold and larger, "┋" spans bold in the accent colour
    bool centredTitle = false;
    bool numeric = false;     // a decimal number without sign
    bool account = false;     // a sign-in account (a mobile number or an e-mail address)
    bool autoSelection = true;
    bool enablePaste = true;
    // When set, OK takes only a text it accepts; others are refused with a toast.
    std::function<bool(const QString &)> accept;
};

struct ToastRequest {
    QString text;
    int durationMs = 4000;
    std::optional<ToastPosition> position;
};

// A busy indicator with a bar: the step shown and how far the work is.
struct ProgressBarRequest {
    QString text;
    int value = 0;
    int maximum = 0;
};

// A message with several answers, one button each. In the content the spans between two
// "┋" are bold; every other part is plain text (never markup).
struct ChoiceRequest {
    QString title; // bold
    QString content;
    QStringList buttons;
    bool dismissible = false;
    // Lines under the content in a list of their own that scrolls, in red (an import's
    // refused rows), and the box's width; none: as wide as its content.
    QStringList lines;
    std::optional<int> width;
    std::optional<quint32> markColor; // ARGB of the bold spans; none: the content's colour
};

// A name with a switch under it (a price level's name and its price tracking).
struct SwitchInputRequest {
    QString title;    // first line, bold
    QString subtitle; // second line, as an example
    std::optional<QString> initial;
    int maxLength = 50;
    bool enablePaste = true;
    QString switchLabel; // a span between two "┋" is drawn small and grey
    bool switchOn = false;
};
struct SwitchInputAnswer {
    QString text;
    bool switchOn = false;
};

// A refusal that names a bill: the message and a way to open that bill.
struct BillRefusalRequest {
    QString title;
    QString message; // spans between two "┋" stand out
    qint64 billId = 0;
    BillType typeId = BillType::Opening;
    std::function<void()> beforeOpen; // runs when the bill is chosen, before its form opens
};

// A paged list picker over a service list (single choice).
struct RecordPickRequest {
    QString title;
    QString apiPath;
    int pageSize = 20;
    QString recentKey;
    int recentCount = 9;
    // Draws a row from the record and the search word in force.
    std::function<QString(const Json &record, const QString &searchWord)> rowText;
    std::function<QString(const Json &record)> rowTrailing; // empty: nothing at the right end
    std::optional<Json> params;                             // extra query of every request
    std::optional<QString> hintText;                        // none: the selector's own hint
    // Given: a row is not chosen as a whole but shows one button per entry (its text), and a
    // tap on one closes the picker answering that entry's value.
    std::function<QList<std::pair<QString, Json>>(const Json &record)> rowChoices;
};

// A warning panel with "放弃" and a confirm button.
struct WarningConfirmRequest {
    QString title;
    QString content; // "┋" and "‡" spans stand out in two colours
    QString confirm;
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
    // A modal spinner that takes every click until hideBlockingProgress: for work after which
    // the screens' data is not valid yet (the firm's session reload).
    static std::function<void()> showBlockingProgress;
    static std::function<void()> hideBlockingProgress;
    // Shows or updates the bar; closed by hideProgress.
    static std::function<void(ProgressBarRequest)> showProgressBar;
    // The index of the button pressed, none when closed otherwise.
    static std::function<QCoro::Task<std::optional<int>>(ChoiceRequest)> showChoice;
    static std::function<void(ToastRequest)> showToast;
    static std::function<void()> dismissToasts;
    // The text and the switch when confirmed, none when cancelled.
    static std::function<QCoro::Task<std::optional<SwitchInputAnswer>>(SwitchInputRequest)> showSwitchInput;
    // Ends when the dialog closed (by its button, which opens the bill, or otherwise).
    static std::function<QCoro::Task<void>(BillRefusalRequest)> showBillRefusal;
    // The chosen record, none when left without a choice.
    static std::function<QCoro::Task<std::optional<Json>>(RecordPickRequest)> pickRecord;
    static std::function<QCoro::Task<bool>(WarningConfirmRequest)> confirmWarning;
    // Whether a window is up that can show a dialog (none before the UI is installed).
    static std::function<bool()> hasScreen;

    // Back to the defaults that show nothing.
    static void reset();
};
