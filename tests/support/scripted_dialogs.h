#pragma once
// A scripted stand-in for the user's side of the core's dialogs: it records every toast, tips
// and confirmation asked for, answers confirmations and input from queues, and puts the real
// hooks back when it goes.
#include "util/dialog_hooks.h"

#include <QList>
#include <QStringList>
#include <optional>

namespace testenv {

class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    // The toast now "on screen": the last one shown since the last dismissal.
    std::optional<QString> current;
    QStringList toasts;       // every toast shown, in order
    QList<int> toastDurations;
    int dismissals = 0;
    QStringList tips;
    QList<TipsRequest> tipsRequests;              // the same, with their titles and buttons
    QStringList confirms;
    QList<ConfirmRequest> confirmRequests;        // the same, with their buttons
    QList<bool> confirmAnswers;                   // taken in order; refused when empty
    QList<std::optional<QString>> inputAnswers;   // taken in order; cancelled when empty
    QStringList inputs;
    QList<InputRequest> inputRequests;            // the same, with their options
    QList<SwitchInputRequest> switchInputs;
    QList<std::optional<SwitchInputAnswer>> switchAnswers; // taken in order; cancelled when empty
    QList<BillRefusalRequest> billRefusals;
    QList<RecordPickRequest> picks;
    QList<std::optional<Json>> pickAnswers;               // taken in order; nothing chosen when empty
    QList<WarningConfirmRequest> warnings;
    QList<bool> warningAnswers;                           // taken in order; refused when empty
    QList<ChoiceRequest> choices;
    QList<std::optional<int>> choiceAnswers;              // taken in order; closed without a choice when empty
    QList<ProgressBarRequest> progressBars;
    int progressShown = 0;
    int progressHidden = 0;
    int blockingShown = 0;
    int blockingHidden = 0;
    bool screenShown = true; // what DialogHooks::hasScreen answers

    QString currentText() const { return current.value_or(QString()); }
    // The one installed now, if any.
    static ScriptedDialogs *active();
};

} // namespace testenv
