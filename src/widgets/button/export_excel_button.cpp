#include "widgets/button/export_excel_button.h"

#include "util/language.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

ExIconButton *exportExcelButton(ExportExcelButtonParams p) {
    ExIconButtonParams b;
    b.icon = 0xF501;
    b.iconSize = p.iconSize;
    b.iconColor = QColor::fromRgba(0xFF59B21E);
    b.tooltip = tt(QStringLiteral("导出excel"));
    const QColor fill = WidgetTheme::secondaryContainer();
    b.fillColor = fill.isValid() ? fill : WidgetTheme::theme().scheme.secondary;
    if (p.withBorder)
        b.borderColor = WidgetTheme::outline();
    b.padding = p.padding;
    QPointer<FormGridController> controller(p.controller);
    const QString title = p.title;
    const bool uuid = p.withUniqueName;
    b.onPressed = [controller, title, uuid] {
        if (controller)
            controller->exportExcel(title, uuid);
    };
    return new ExIconButton(b);
}
