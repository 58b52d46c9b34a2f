#pragma once
// A hidden numeric input that takes the keystrokes of a barcode scanner, and the handle with
// which a screen switches such a listener on and off.
#include <QLineEdit>
#include <functional>

class InputWithKeyboardControl : public QLineEdit {
    Q_OBJECT
public:
    explicit InputWithKeyboardControl(QWidget *parent = nullptr);
    // Asks for the keyboard: opens the input connection when focused, else takes the focus.
    void requestKeyboard();
};

// Set by the listener when it starts; the screen calls stop when covered and open when
// uncovered again.
struct ListenController {
    std::function<void()> open;
    std::function<void()> stop;
};
