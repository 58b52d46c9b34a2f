#include "util/dialog_hooks.h"

#include <QDebug>

namespace {
QCoro::Task<void> noTips(TipsRequest r) {
    qDebug("tips (no dialog installed): %s", qPrintable(r.content.left(200)));
    co_return;
}
QCoro::Task<bool> noConfirm(ConfirmRequest) { co_return false; }
QCoro::Task<std::optional<QString>> noInput(InputRequest) { co_return std::nullopt; }
} // namespace

std::function<QCoro::Task<void>(TipsRequest)> DialogHooks::showTips = noTips;
std::function<QCoro::Task<bool>(ConfirmRequest)> DialogHooks::showConfirm = noConfirm;
std::function<QCoro::Task<std::optional<QString>>(InputRequest)> DialogHooks::showInput = noInput;
std::function<void(std::optional<QString>)> DialogHooks::showProgress = [](std::optional<QString>) {};
std::function<void()> DialogHooks::hideProgress = [] {};
std::function<void(ToastRequest)> DialogHooks::showToast = [](ToastRequest) {};
std::function<void()> DialogHooks::dismissToasts = [] {};

void DialogHooks::reset() {
    showTips = noTips;
    showConfirm = noConfirm;
    showInput = noInput;
    showProgress = [](std::optional<QString>) {};
    hideProgress = [] {};
    showToast = [](ToastRequest) {};
    dismissToasts = [] {};
}
