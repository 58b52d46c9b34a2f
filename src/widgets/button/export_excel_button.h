#pragma once
// The spreadsheet-export button of list forms: the grid icon in green; a tap exports the
// form's grid under a title.
#include "widgets/button/ex_icon_button.h"

class FormGridController;

struct ExportExcelButtonParams {
    FormGridController *controller = nullptr;
    QString title;
    bool withBorder = true;
    bool withUniqueName = true; // the file name ends in a random identifier
    double iconSize = 20;
    EdgeInsets padding = EdgeInsets::symmetric(5, 3);
};

ExIconButton *exportExcelButton(ExportExcelButtonParams params);
