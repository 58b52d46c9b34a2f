#include "forms/bill/info/editor_buttons.h"

#include "util/language.h"
#include "widgets/widget_theme.h"

ExIconButton *editorButton(ExIconButtonParams p, const QString &name)
{
    p.skipTraversal = false;
    auto *b = new ExIconButton(std::move(p));
    b->setObjectName(name);
    return b;
}

ExIconButtonParams editorCancelParams(std::function<void()> onCancel)
{
    ExIconButtonParams p;
    p.text = tt(QStringLiteral("放弃"));
    p.width = 100;
    p.height = 33;
    p.borderColor = WidgetTheme::grey();
    p.onPressed = std::move(onCancel);
    return p;
}

ExIconButtonParams editorSaveParams()
{
    ExIconButtonParams p;
    p.text = tt(QStringLiteral("保存"));
    p.width = 100;
    p.height = 33;
    p.fillColor = WidgetTheme::primary();
    p.textStyle = textStyle(14, QColor(Qt::white), true);
    return p;
}
