#pragma once
// The title of a shop settings page: its text and the module's video icon beside it.
#include "widgets/tovana/module_icon.h"

#include <QHBoxLayout>
#include <QWidget>

// Centred: the two keep the middle of the bar; else they stand at its start and the layout is
// left open for what a page adds after them.
inline QWidget *mallPageTitle(QWidget *text, qint64 module, bool centred = false) {
    auto *w = new QWidget();
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    if (centred)
        row->addStretch();
    row->addWidget(text);
    row->addWidget(new ModuleVideoIcon(module, std::nullopt, 20));
    if (centred)
        row->addStretch();
    return w;
}
