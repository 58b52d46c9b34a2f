#include "ui/util/screen_work_ui.h"

#include <QPointer>
#include <QWidget>

void bindBusy(ScreenWork &work, const ScreenWork::SlotKey &slot, QWidget *control) {
    if (!control)
        return;
    QPointer<QWidget> guard(control);
    const QString name = slot.name();
    // While busy the control is disabled; at the end it gets back the state it had (a screen
    // may have disabled it for its own reasons meanwhile: that choice is kept).
    static const char *const kWasEnabled = "screenWorkWasEnabled";
    const int id = work.onBusyChanged([guard, name](const QString &changed, bool busy) {
        if (!guard || changed != name)
            return;
        if (busy) {
            guard->setProperty(kWasEnabled, guard->isEnabled());
            guard->setEnabled(false);
        } else {
            const QVariant was = guard->property(kWasEnabled);
            guard->setProperty(kWasEnabled, QVariant());
            guard->setEnabled(!was.isValid() || was.toBool());
        }
    });
    // A redrawn row takes its listener with it. The work may have gone first (a screen's
    // members end before its child controls); an ended work has dropped its listeners.
    const ScreenWork::Ticket self = work.alive();
    ScreenWork *const source = &work;
    QObject::connect(control, &QObject::destroyed, [self, source, id] {
        if (self.ownerAlive())
            source->removeBusyListener(id);
    });
    if (work.isBusy(slot)) {
        control->setProperty(kWasEnabled, control->isEnabled());
        control->setEnabled(false);
    }
}

namespace {
struct ScreenWorkUiPressEnd {
    QPointer<QWidget> control;
    bool wasEnabled = true;
    ~ScreenWorkUiPressEnd() {
        if (!control)
            return;
        control->unsetCursor();
        control->setEnabled(wasEnabled);
    }
};

QCoro::Task<void> screenWorkUiRunPress(QPointer<QWidget> control, bool wasEnabled, QCoro::Task<void> task) {
    ScreenWorkUiPressEnd end{control, wasEnabled};
    co_await std::move(task);
}
} // namespace

void runPressTask(QWidget *control, QCoro::Task<void> task) {
    const bool wasEnabled = control ? control->isEnabled() : true;
    if (control) {
        control->setEnabled(false);
        control->setCursor(Qt::BusyCursor);
    }
    // The task was started by its caller; this frame only waits for it.
    screenWorkUiRunPress(QPointer<QWidget>(control), wasEnabled, std::move(task));
}
