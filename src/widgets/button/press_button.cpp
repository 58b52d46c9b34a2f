#include "widgets/button/press_button.h"

#include <QTimer>

void PressButton::armLongPress(int ms, std::function<void()> onLongPress, std::function<bool()> allowed) {
    m_longPress = new QTimer(this);
    m_longPress->setSingleShot(true);
    m_longPress->setInterval(ms);
    connect(m_longPress, &QTimer::timeout, this,
            [this, onLongPress = std::move(onLongPress), allowed = std::move(allowed)] {
                if (!isDown() || (allowed && !allowed()))
                    return;
                // Set first: the click of the release that follows is no tap.
                m_longPressed = true;
                onLongPress();
            });
}

void PressButton::mousePressEvent(QMouseEvent *e) {
    m_longPressed = false;
    QAbstractButton::mousePressEvent(e);
    if (m_longPress && isDown())
        m_longPress->start();
}

void PressButton::mouseReleaseEvent(QMouseEvent *e) {
    if (m_longPress)
        m_longPress->stop();
    QAbstractButton::mouseReleaseEvent(e);
    m_longPressed = false;
}

void PressButton::enterEvent(QEnterEvent *e) {
    m_hover = true;
    update();
    QAbstractButton::enterEvent(e);
}

void PressButton::leaveEvent(QEvent *e) {
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(e);
}

#include "moc_press_button.cpp"
