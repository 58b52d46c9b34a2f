#pragma once
// A context menu opened by a right click or a long press on an element.
#include <QPointer>
#include <QWidget>
#include <functional>

class QTimer;

class RightOrLongPressMenu : public QWidget {
    Q_OBJECT
public:
    using Close = std::function<void()>;
    using MenuBuilder = std::function<QWidget *(QWidget *context, Close close)>;
    RightOrLongPressMenu(QWidget *child, std::function<void()> onOpen, MenuBuilder menuBuilder, QWidget *parent = nullptr);
    ~RightOrLongPressMenu() override;
    // Opens the menu at the bottom centre of the element (closing any other open menu).
    void open();
    void close();
    // The open menu's surface, or null.
    QWidget *menu() const;
    static QWidget *openMenu();

private:
    bool handle(QWidget *w, QEvent *e);
    QWidget *m_child;
    std::function<void()> m_onOpen;
    MenuBuilder m_builder;
    QPointer<QWidget> m_layer; // the overlay entry
    QTimer *m_longPress;
};
