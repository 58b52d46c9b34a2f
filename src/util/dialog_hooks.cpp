#include "util/dialog_hooks.h"
#include "util/dialog_tips.h"

#include <QDebug>

namespace {
QCoro::Task<void> noTips(TipsRequest r) {
    qDebug("tips (no dialog installed): %s", qPrintable(r.content.left(200)));
    co_return;
}
QCoro::Task<bool> noConfirm(ConfirmRequest) { co_return false; }
QCoro::Task<std::optional<QString>> noInput(InputRequest) { co_return std::nullopt; }
QCoro::Task<std::optional<SwitchInputAnswer>> noSwitchInput(SwitchInputRequest) { co_return std::nullopt; }
// Without a dialog of its own the refusal is at least told as tips.
QCoro::Task<void> refusalAsTips(BillRefusalRequest r) {
    TipsRequest tips;
    tips.content = r.message;
    co_await DialogHooks::showTips(tips);
}
QCoro::Task<std::optional<Json>> noPick(RecordPickRequest) { co_return std::nullopt; }
QCoro::Task<bool> noWarning(WarningConfirmRequest) { co_return false; }
QCoro::Task<std::optional<int>> noChoice(ChoiceRequest) { co_return std::nullopt; }
} // namespace

std::function<QCoro::Task<void>(TipsRequest)> DialogHooks::showTips = noTips;
std::function<QCoro::Task<bool>(ConfirmRequest)> DialogHooks::showConfirm = noConfirm;
std::function<QCoro::Task<std::optional<QString>>(InputRequest)> DialogHooks::showInput = noInput;
std::function<void(std::optional<QString>)> DialogHooks::showProgress = [](std::optional<QString>) {};
std::function<void()> DialogHooks::hideProgress = [] {};
std::function<void()> DialogHooks::showBlockingProgress = [] {};
std::function<void()> DialogHooks::hideBlockingProgress = [] {};
std::function<void(ProgressBarRequest)> DialogHooks::showProgressBar = [](ProgressBarRequest) {};
std::function<QCoro::Task<std::optional<int>>(ChoiceRequest)> DialogHooks::showChoice = noChoice;
std::function<void(ToastRequest)> DialogHooks::showToast = [](ToastRequest) {};
std::function<void()> DialogHooks::dismissToasts = [] {};
std::function<QCoro::Task<std::optional<SwitchInputAnswer>>(SwitchInputRequest)> DialogHooks::showSwitchInput =
    noSwitchInput;
std::function<QCoro::Task<void>(BillRefusalRequest)> DialogHooks::showBillRefusal = refusalAsTips;
std::function<QCoro::Task<std::optional<Json>>(RecordPickRequest)> DialogHooks::pickRecord = noPick;
std::function<QCoro::Task<bool>(WarningConfirmRequest)> DialogHooks::confirmWarning = noWarning;
std::function<bool()> DialogHooks::hasScreen = [] { return false; };

QCoro::Task<void> DialogTips::show(QString content) {
    if (!DialogHooks::showTips)
        co_return;
    // A named request: g++ 12 destroys a braced temporary of a co_await expression twice.
    TipsRequest request{std::move(content)};
    co_await DialogHooks::showTips(std::move(request));
}

void DialogHooks::reset() {
    showTips = noTips;
    showConfirm = noConfirm;
    showInput = noInput;
    showProgress = [](std::optional<QString>) {};
    hideProgress = [] {};
    showBlockingProgress = [] {};
    hideBlockingProgress = [] {};
    showProgressBar = [](ProgressBarRequest) {};
    showChoice = noChoice;
    showToast = [](ToastRequest) {};
    dismissToasts = [] {};
    showSwitchInput = noSwitchInput;
    showBillRefusal = refusalAsTips;
    pickRecord = noPick;
    confirmWarning = noWarning;
    hasScreen = [] { return false; };
}
