#include "ui/util/select_on_focus.h"

#include <QLineEdit>
#include <QTimer>

void selectAllNextTurn(QLineEdit *field) {
    QTimer::singleShot(0, field, [field, focusedOn = field->text()] {
        if (field->text() == focusedOn)
            field->selectAll();
    });
}
