#include "scripted_dialogs.h"

namespace testenv {

namespace {
ScriptedDialogs *g_active = nullptr;
}

ScriptedDialogs *ScriptedDialogs::active() { return g_active; }

ScriptedDialogs::ScriptedDialogs() {
    g_active = this;
    DialogHooks::showToast = [this](ToastRequest r) {
        current = r.text;
        toasts << r.text;
        toastDurations << r.durationMs;
    };
    DialogHooks::dismissToasts = [this] {
        current.reset();
        ++dismissals;
    };
    DialogHooks::showTips = [this](TipsRequest r) -> QCoro::Task<void> {
        tips << r.content;
        tipsRequests << r;
        co_return;
    };
    DialogHooks::showConfirm = [this](ConfirmRequest r) -> QCoro::Task<bool> {
        confirms << r.content;
        confirmRequests << r;
        const bool answer = confirmAnswers.isEmpty() ? false : confirmAnswers.takeFirst();
        co_return answer;
    };
    DialogHooks::showInput = [this](InputRequest r) -> QCoro::Task<std::optional<QString>> {
        inputs << r.title;
        inputRequests << r;
        std::optional<QString> answer = inputAnswers.isEmpty() ? std::nullopt : inputAnswers.takeFirst();
        co_return answer;
    };
    DialogHooks::showSwitchInput = [this](SwitchInputRequest r) -> QCoro::Task<std::optional<SwitchInputAnswer>> {
        switchInputs << r;
        std::optional<SwitchInputAnswer> answer = switchAnswers.isEmpty() ? std::nullopt : switchAnswers.takeFirst();
        co_return answer;
    };
    DialogHooks::showBillRefusal = [this](BillRefusalRequest r) -> QCoro::Task<void> {
        billRefusals << r;
        co_return;
    };
    DialogHooks::pickRecord = [this](RecordPickRequest r) -> QCoro::Task<std::optional<Json>> {
        picks << r;
        std::optional<Json> answer = pickAnswers.isEmpty() ? std::nullopt : pickAnswers.takeFirst();
        co_return answer;
    };
    DialogHooks::confirmWarning = [this](WarningConfirmRequest r) -> QCoro::Task<bool> {
        warnings << r;
        const bool answer = warningAnswers.isEmpty() ? false : warningAnswers.takeFirst();
        co_return answer;
    };
    DialogHooks::showChoice = [this](ChoiceRequest r) -> QCoro::Task<std::optional<int>> {
        choices << r;
        std::optional<int> answer = choiceAnswers.isEmpty() ? std::nullopt : choiceAnswers.takeFirst();
        co_return answer;
    };
    DialogHooks::showProgressBar = [this](ProgressBarRequest r) { progressBars << r; };
    DialogHooks::showProgress = [this](std::optional<QString>) { ++progressShown; };
    DialogHooks::hideProgress = [this] { ++progressHidden; };
    DialogHooks::showBlockingProgress = [this] { ++blockingShown; };
    DialogHooks::hideBlockingProgress = [this] { ++blockingHidden; };
    DialogHooks::hasScreen = [this] { return screenShown; };
}

ScriptedDialogs::~ScriptedDialogs() {
    DialogHooks::reset();
    if (g_active == this)
        g_active = nullptr;
}

} // namespace testenv
