// Built by tst_screen_work_trap: without ERP_TRAP it must build (the sound reads of an answer);
// with ERP_TRAP=n the n-th way of taking "the screen is still there" for "yes" must not.
#include "util/screen_work.h"

#include <QVariant>

QCoro::Task<bool> askBool();
QCoro::Task<QVariant> askVariant();
void goOn();

QCoro::Task<void> sound(ScreenWork::Ticket t) {
    const auto yes = co_await t(askBool());
    if (yes.yes())
        goOn();
    if (!yes.held())
        co_return;
    const auto picked = co_await t(askVariant());
    if (picked.held() && picked.answer().toBool())
        goOn();
}

#if ERP_TRAP == 1
QCoro::Task<void> trap(ScreenWork::Ticket t) {
    if (co_await t(askBool()))
        goOn();
}
#elif ERP_TRAP == 2
QCoro::Task<void> trap(ScreenWork::Ticket t) {
    if (!co_await t(askBool()))
        co_return;
    goOn();
}
#elif ERP_TRAP == 3
QCoro::Task<void> trap(ScreenWork::Ticket t) {
    if (co_await t(askBool()) == true)
        goOn();
}
#elif ERP_TRAP == 4
QCoro::Task<void> trap(ScreenWork::Ticket t) {
    if (co_await t(askVariant()))
        goOn();
}
#elif ERP_TRAP == 5
QCoro::Task<void> trap(ScreenWork::Busy busy) {
    const bool yes = co_await busy(askBool());
    if (yes)
        goOn();
}
#endif
