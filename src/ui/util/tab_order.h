#pragma once
// The window's Tab order for screens built in parts: a part placed late goes last in it.
#include <QList>

class QWidget;

// The controls under root that take Tab, in the window's Tab order.
QList<QWidget *> tabStopsUnder(QWidget *root);
// Puts the controls of placed after prev, in their order; returns the last (prev when none).
QWidget *chainAfter(QWidget *prev, QWidget *placed);
