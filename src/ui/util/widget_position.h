#pragma once
class QWidget;

// Takes the focus away, then the window y of the element's bottom edge minus offsetY.
double getOffsetHeight(QWidget *element, double offsetY = 1);
