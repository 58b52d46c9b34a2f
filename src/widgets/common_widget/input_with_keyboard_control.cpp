#include "widgets/common_widget/input_with_keyboard_control.h"

#include "widgets/widget_theme.h"

#include <QGuiApplication>
#include <QInputMethod>

InputWithKeyboardControl::InputWithKeyboardControl(QWidget *parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("InputWithKeyboardControl"));
    setFixedSize(0, 0);
    setFrame(false);
    setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhNoPredictiveText);
    setFont(textStyle(18).font());
    QPalette pal = palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Highlight, Qt::black);
    setPalette(pal);
}

void InputWithKeyboardControl::requestKeyboard() {
    if (hasFocus()) {
        if (auto *im = QGuiApplication::inputMethod())
            im->show();
    } else {
        setFocus(Qt::OtherFocusReason);
    }
}

#include "moc_input_with_keyboard_control.cpp"
