#pragma once
// A 35-high entry of a context menu in 13 px text: a release of one of `buttons` over it
// closes the menu, then acts.
#include <QColor>
#include <QLabel>
#include <functional>
#include <optional>

class ContextMenuEntry : public QLabel {
public:
    ContextMenuEntry(const QString &text, std::function<void()> action, std::optional<QColor> color = {},
                     Qt::MouseButtons buttons = Qt::LeftButton);
    void trigger();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::function<void()> m_action;
    Qt::MouseButtons m_buttons;
};
