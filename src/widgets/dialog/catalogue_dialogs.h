#pragma once
// The dialog steps of the catalogue and partner services: a name with a switch under it, the
// refusal that offers the bill it names, the paged record picker and the warning with a
// confirm button. Installed over the core's hooks at start-up.
#include "util/dialog_hooks.h"

#include <QWidget>

// The row of the record picker: the marked text, at most two lines, and its right end.
QWidget *pickRowWidget(const QString &text, const QString &trailing);

void installCatalogueDialogs();
