#pragma once
// Small pieces the compact sign-in pages share: a page frame with its title bar, a labelled
// field row and a wide button.
#include "widgets/button/ex_icon_button.h"

#include <QLineEdit>
#include <QString>
#include <functional>

class QVBoxLayout;

namespace LoginPageParts {
// A field that selects its text when it takes the focus.
class SelectingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *e) override;
};
// Puts a title bar with a centred title on `page` and gives the layout under it.
QVBoxLayout *frame(QWidget *page, const QString &title, QColor background = {});
// A row of a label `labelWidth` wide and the field; the label is given back through `label`.
QWidget *fieldRow(const QString &labelText, int labelWidth, QLineEdit *field, QWidget *parent,
                  class QLabel **label = nullptr);
ExIconButton *wideButton(const QString &text, QColor fill, std::function<void()> onPressed, QWidget *parent,
                         std::optional<double> width = 260);
} // namespace LoginPageParts
