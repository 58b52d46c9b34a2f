#include "widgets/common_widget/mouse_resize_widget.h"

#include "widgets/button/ex_icon_button.h"

#include <QBoxLayout>
#include <QMouseEvent>

MouseResizeWidget::MouseResizeWidget(std::function<void(QPointF)> onDragUpdate, Qt::Orientation axis, QWidget *parent)
    : QWidget(parent), m_onDragUpdate(std::move(onDragUpdate)), m_axis(axis) {
    setObjectName(QStringLiteral("MouseResizeWidget"));
    setAttribute(Qt::WA_Hover);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *icon = new ExIcon(axis == Qt::Horizontal ? 0xE624 : 0xE79A, std::nullopt, 10, this);
    lay->addWidget(icon, 0, Qt::AlignCenter);
    if (axis == Qt::Horizontal) {
        setFixedWidth(10);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(10);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    m_pan.onUpdate = [this](QPointF d) {
        if (m_onDragUpdate)
            m_onDragUpdate(d);
    };
}

void MouseResizeWidget::enterEvent(QEnterEvent *e) {
    m_hovering = true;
    setCursor(m_axis == Qt::Horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    QWidget::enterEvent(e);
}

void MouseResizeWidget::leaveEvent(QEvent *e) {
    m_hovering = false;
    unsetCursor();
    QWidget::leaveEvent(e);
}

void MouseResizeWidget::mousePressEvent(QMouseEvent *e) {
    m_pan.handle(this, e);
    e->accept();
}

void MouseResizeWidget::mouseMoveEvent(QMouseEvent *e) {
    m_pan.handle(this, e);
    e->accept();
}

void MouseResizeWidget::mouseReleaseEvent(QMouseEvent *e) {
    m_pan.handle(this, e);
    e->accept();
}

#include "moc_mouse_resize_widget.cpp"
