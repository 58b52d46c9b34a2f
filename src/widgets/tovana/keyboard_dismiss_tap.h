#pragma once
// On a tablet, a tap outside the focused field takes the focus away (hiding the soft
// keyboard). Elsewhere a tap does nothing.
#include <QWidget>

class KeyboardDismissTap : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardDismissTap(QWidget *child, QWidget *parent = nullptr);
    // What a tap does: answers whether the focus was taken away.
    bool tap();

private:
    bool handle(QWidget *w, QEvent *e);
};
