#pragma once
// The export and print buttons of a report's grid, side by side in its toolbar under one
// title (the sheet's and the printout's).
#include <QString>

class FormGridController;
class QBoxLayout;

// `gap`: space between the two buttons.
void addExportAndPrint(QBoxLayout *bar, FormGridController *controller, const QString &title, int gap = 0);
