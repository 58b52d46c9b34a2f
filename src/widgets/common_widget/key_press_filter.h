#pragma once
// An event filter that hands the key presses of what it watches to one function; a press the
// function takes (returns true for) goes no further.
#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>

class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QObject *parent, std::function<bool(QObject *watched, QKeyEvent *key)> onKey)
        : QObject(parent), m_onKey(std::move(onKey)) {}

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        return e->type() == QEvent::KeyPress && m_onKey(o, static_cast<QKeyEvent *>(e));
    }

private:
    std::function<bool(QObject *, QKeyEvent *)> m_onKey;
};
