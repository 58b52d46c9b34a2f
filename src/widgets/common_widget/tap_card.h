#pragma once
// A card of the list pages: the theme's card colour, and one that reports a click.
#include <QWidget>
#include <functional>

class QMouseEvent;

// A plain card on the theme's card colour.
QWidget *themeCard(QWidget *parent);

class TapCard : public QWidget {
public:
    TapCard(std::function<void()> onTap, QWidget *parent);

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    std::function<void()> m_onTap;
};
