#pragma once
// A list line that reveals its actions when it is dragged sideways (or right-clicked): the
// actions take a quarter of the line's width at its end; dragging back, or a tap on the
// line, hides them again. A tap on the line while they are hidden runs the line's own tap.
#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class QHBoxLayout;
class ExIconButton;

struct SwipeAction {
    int icon = 0;
    QString text;
    QColor color;
    std::function<void()> onPressed;
};

class SwipeActionRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDragStart = 24;

    SwipeActionRow(QWidget *content, QList<SwipeAction> actions, std::function<void()> onTap,
                   QWidget *parent = nullptr);

    bool revealed() const { return m_revealed; }
    void setRevealed(bool on);
    QList<ExIconButton *> actionButtons() const { return m_buttons; }

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *m_panel = nullptr;
    QList<ExIconButton *> m_buttons;
    std::function<void()> m_onTap;
    QPointF m_pressAt;
    bool m_pressed = false;
    bool m_dragged = false;
    bool m_revealed = false;
};
