#pragma once
// Pieces the sign-in dialogs share: labelled rows, the code and password fields, the big
// button whose colour tells whether the code was checked.
#include <QColor>
#include <QString>
#include <functional>

class ExIconButton;
class QLabel;
class QLineEdit;
class QWidget;

namespace loginui {
// A one-line field; numeric code fields take at most four characters.
QLineEdit *field(const QString &name, const QString &hint, QWidget *parent);
QLineEdit *codeField(int width, QWidget *parent);
QLineEdit *passwordField(const QString &name, const QString &hint, QWidget *parent);
// A row: a label of a width, then the field.
QWidget *row(const QString &label, int labelWidth, QWidget *field, QWidget *parent);
QLabel *text(const QString &text, double size, bool bold, QWidget *parent);
ExIconButton *button(const QString &name, const QString &text, int width, int height, std::function<void()> onPressed,
                     QWidget *parent);
// Paints a button's fill again (accent once checked, grey before).
void setButtonColor(ExIconButton *button, const QColor &color);
} // namespace loginui
