#include "util/dialog_hooks.h"

#include "util/language.h"
#include "util/toast.h"

#include <QCoroSignal>
#include <QMessageBox>
#include <QPointer>

namespace {
QCoro::Task<int> runBox(QMessageBox *box) {
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
    const int result = co_await qCoro(box, &QMessageBox::finished);
    co_return result;
}
} // namespace

std::function<QCoro::Task<void>(TipsRequest)> DialogHooks::showTips = [](TipsRequest r) -> QCoro::Task<void> {
    Toast::dismissAll();
    auto *box = new QMessageBox(QMessageBox::Information, tt(QStringLiteral("提示")), r.content,
                                QMessageBox::NoButton, Toast::host() ? Toast::host()->window() : nullptr);
    box->addButton(r.button.isEmpty() ? tt(QStringLiteral("确定")) : r.button, QMessageBox::AcceptRole);
    co_await runBox(box);
};

std::function<QCoro::Task<bool>(ConfirmRequest)> DialogHooks::showConfirm = [](ConfirmRequest r) -> QCoro::Task<bool> {
    Toast::dismissAll();
    auto *box = new QMessageBox(QMessageBox::Question, tt(QStringLiteral("提示")), r.content, QMessageBox::NoButton,
                                Toast::host() ? Toast::host()->window() : nullptr);
    auto *ok = box->addButton(r.confirm.isEmpty() ? tt(QStringLiteral("确定")) : r.confirm, QMessageBox::AcceptRole);
    box->addButton(tt(QStringLiteral("取消")), QMessageBox::RejectRole);
    QPointer<QAbstractButton> okGuard = ok;
    QPointer<QMessageBox> guard = box;
    co_await runBox(box);
    co_return guard && okGuard && guard->clickedButton() == okGuard;
};
