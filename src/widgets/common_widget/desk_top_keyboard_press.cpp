#include "widgets/common_widget/desk_top_keyboard_press.h"

#include "util/device_utils.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QTimer>

DeskTopKeyboardPress::DeskTopKeyboardPress(QWidget *child, Handler handler, QWidget *parent)
    : QWidget(parent), m_child(child), m_handler(std::move(handler)) {
    setObjectName(QStringLiteral("DeskTopKeyboardPress"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (child)
        lay->addWidget(child);
    if (!DeviceUtils::isDesktop())
        return;
    setFocusPolicy(Qt::StrongFocus);
    qApp->installEventFilter(this);
}

DeskTopKeyboardPress::~DeskTopKeyboardPress() {
    if (qApp)
        qApp->removeEventFilter(this);
}

void DeskTopKeyboardPress::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    if (!DeviceUtils::isDesktop())
        return;
    // Takes the focus unless something inside already has it.
    QTimer::singleShot(0, this, [this] {
        QWidget *f = QApplication::focusWidget();
        if (isVisible() && (!f || !(f == this || isAncestorOf(f))))
            setFocus(Qt::OtherFocusReason);
    });
}

bool DeskTopKeyboardPress::eventFilter(QObject *o, QEvent *e) {
    if (e->type() != QEvent::KeyPress || !m_handler)
        return false;
    // A key event is first delivered to the focus widget; that is where it is seen once.
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || w != QApplication::focusWidget() || !(w == this || isAncestorOf(w)))
        return false;
    const KeyEventResult r = m_handler(w, static_cast<QKeyEvent *>(e));
    return r != KeyEventResult::ignored;
}

#include "moc_desk_top_keyboard_press.cpp"
