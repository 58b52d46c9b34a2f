#pragma once
// Page-level key handling: an auto-focused scope that sees every key event inside it first.
#include <QWidget>
#include <functional>

class QKeyEvent;

enum class KeyEventResult { handled, ignored, skipRemainingHandlers };

class DeskTopKeyboardPress : public QWidget {
    Q_OBJECT
public:
    using Handler = std::function<KeyEventResult(QWidget *focus, QKeyEvent *e)>;
    DeskTopKeyboardPress(QWidget *child, Handler handler, QWidget *parent = nullptr);
    ~DeskTopKeyboardPress() override;
    QWidget *child() const { return m_child; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    QWidget *m_child;
    Handler m_handler;
};
