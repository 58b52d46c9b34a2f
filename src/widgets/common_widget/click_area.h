#pragma once
// A plain widget that reports a left click released over it; it takes the press, so the
// click does not reach what lies under it.
#include <QMouseEvent>
#include <QWidget>
#include <functional>

class ClickArea : public QWidget {
public:
    explicit ClickArea(std::function<void()> onTap) : m_onTap(std::move(onTap)) { setCursor(Qt::PointingHandCursor); }

protected:
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};
