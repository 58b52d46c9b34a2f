#pragma once
// What the text and the icon buttons share: the hover highlight, and a long press that, once
// reported, keeps its release from counting as a click.
#include <QAbstractButton>
#include <functional>

class QTimer;

class PressButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PressButton(QWidget *parent = nullptr) : QAbstractButton(parent) {}

protected:
    // Reports a press held `ms` long, while `allowed` (none: always) lets it.
    void armLongPress(int ms, std::function<void()> onLongPress, std::function<bool()> allowed = {});
    // The press being released was reported as a long one.
    bool longPressed() const { return m_longPressed; }
    // Enabled and under the pointer or held: the box takes its hover colour.
    bool highlighted() const { return isEnabled() && (m_hover || isDown()); }

    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;

private:
    QTimer *m_longPress = nullptr;
    bool m_longPressed = false;
    bool m_hover = false;
};
