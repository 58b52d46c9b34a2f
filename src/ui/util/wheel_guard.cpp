#include "ui/util/wheel_guard.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

namespace {
class WheelGuardFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::Wheel || !wheelGuardPassesOn(watched))
            return false;
        // The nearest scrolling page takes the turn; the value stays.
        for (QWidget *p = static_cast<QWidget *>(watched)->parentWidget(); p; p = p->parentWidget())
            if (auto *area = qobject_cast<QAbstractScrollArea *>(p)) {
                QCoreApplication::sendEvent(area->viewport(), event);
                break;
            }
        return true;
    }
};
} // namespace

bool wheelGuardPassesOn(const QObject *target) {
    const auto *w = qobject_cast<const QWidget *>(target);
    if (!w || w->hasFocus() || qobject_cast<const QScrollBar *>(w))
        return false;
    return qobject_cast<const QAbstractSlider *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w);
}

void installWheelGuard() {
    static QPointer<WheelGuardFilter> guard;
    if (guard || !qApp)
        return;
    guard = new WheelGuardFilter(qApp);
    qApp->installEventFilter(guard);
}
