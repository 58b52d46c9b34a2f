#include "ui/util/widget_position.h"

#include <QApplication>
#include <QWidget>

double getOffsetHeight(QWidget *element, double offsetY) {
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    if (!element)
        return 0;
    const QPoint bottom = element->mapTo(element->window(), QPoint(0, element->height()));
    return bottom.y() - offsetY;
}
