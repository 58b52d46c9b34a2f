#pragma once
// Calls back once the first frame in which an element was built has been laid out and shown.
#include <QWidget>
#include <functional>

class AfterLayout : public QObject {
    Q_OBJECT
public:
    // Calls `afterFirstLayout` after `w` is first shown and laid out, while it still exists.
    AfterLayout(QWidget *w, std::function<void()> afterFirstLayout);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    std::function<void()> m_callback;
    bool m_armed = true;
};

// Reports its child's height once, after the first layout.
class GrowingWidget : public QWidget {
    Q_OBJECT
public:
    GrowingWidget(QWidget *child, std::function<void(double)> onHeight, QWidget *parent = nullptr);
};
