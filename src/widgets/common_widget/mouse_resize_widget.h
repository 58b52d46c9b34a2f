#pragma once
// A grip strip between two panels; dragging it reports the movement to the owner.
#include "widgets/common_widget/subtree_watcher.h"

#include <QWidget>
#include <functional>

class MouseResizeWidget : public QWidget {
    Q_OBJECT
public:
    MouseResizeWidget(std::function<void(QPointF delta)> onDragUpdate, Qt::Orientation axis = Qt::Horizontal,
                      QWidget *parent = nullptr);
    bool hovering() const { return m_hovering; }

protected:
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::function<void(QPointF)> m_onDragUpdate;
    Qt::Orientation m_axis;
    bool m_hovering = false;
    PanTracker m_pan;
};
