#include "widgets/list/class_sheet.h"

#include "util/env.h"
#include "util/language.h"
#include "util/toast.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/list/goods_class_panel.h"
#include "widgets/widget_theme.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <memory>

QCoro::Task<std::optional<GoodsClassData>> showClassSheet(QWidget *context, std::optional<GoodsClassData> goodsClass,
                                                          ClassSheetStyle style) {
    auto chosen = std::make_shared<std::optional<GoodsClassData>>(goodsClass);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("classSheet"));
    QPointer<QWidget> sheet(content);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    GoodsClassPanel::Params p;
    p.goodsClass = goodsClass;
    p.style = style;
    p.onChanged = [chosen](const GoodsClassData &c) { *chosen = c; };
    p.onSelected = [chosen, sheet](const GoodsClassData &c) {
        *chosen = c;
        if (sheet)
            closeDialog(sheet, true);
    };
    col->addWidget(new GoodsClassPanel(p, content), 1);

    auto *footer = new QWidget(content);
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 4, 8, 8);
    if (style.editable) {
        auto *hint = new QLabel(QStringLiteral("  ") + tt(QStringLiteral("提示:长按可修改、删除和调整位置")), footer);
        hint->setObjectName(QStringLiteral("classSheetHint"));
        hint->setFont(textStyle(11).font());
        setTextColor(hint, WidgetTheme::grey());
        row->addWidget(hint);
    }
    row->addStretch(1);
    ExIconButtonParams giveUp;
    giveUp.text = tt(QStringLiteral("放弃"));
    giveUp.textStyle = textStyle(14, WidgetTheme::primary());
    giveUp.fillColor = WidgetTheme::scaffold();
    giveUp.height = 35;
    giveUp.padding = EdgeInsets::symmetric(16, 3);
    giveUp.onPressed = [sheet] {
        if (sheet)
            closeDialog(sheet, false);
    };
    auto *giveUpButton = new ExIconButton(giveUp, footer);
    giveUpButton->setObjectName(QStringLiteral("giveUpButton"));
    row->addWidget(giveUpButton);
    ExIconButtonParams ok;
    ok.text = tt(QStringLiteral("确定"));
    ok.textStyle = textStyle(14, Qt::white);
    ok.icon = 0xE61A;
    ok.iconColor = Qt::white;
    ok.iconSize = 16;
    ok.fillColor = WidgetTheme::deepPrimary();
    ok.height = 35;
    ok.padding = EdgeInsets::symmetric(16, 3);
    ok.onPressed = [chosen, sheet] {
        if (!*chosen) {
            Toast::show(tt(QStringLiteral("请先选择分类！")));
            return;
        }
        if (sheet)
            closeDialog(sheet, true);
    };
    auto *okButton = new ExIconButton(ok, footer);
    okButton->setObjectName(QStringLiteral("okButton"));
    row->addWidget(okButton);
    col->addWidget(footer);

    // A card centred with 20 at the sides, at most 600 wide and 90 % of the height.
    QWidget *host = context ? context->window() : DialogRoute::defaultHost();
    if (DialogRoute::defaultHost())
        host = DialogRoute::defaultHost();
    const QSize area = host ? host->size() : QSize(800, 600);
    const bool desktop = ENV::isDesktop;
    const int width = std::max(200, std::min(600, area.width() - 40));
    const int height = std::max(200, int(area.height() * (desktop ? 0.9 : 0.8)));
    content->setFixedSize(width, height);
    CustomDialogOptions options;
    // On the desktop the dimmed background does not close the sheet.
    options.barrierDismissible = !desktop;
    // Escape gives up as "放弃" does.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), content);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, content, [sheet] {
        if (sheet)
            closeDialog(sheet, false);
    });
    options.insetPadding = EdgeInsets::symmetric(20, 0);
    const QVariant result = co_await showCustomDialog(content, options);
    if (!result.toBool())
        co_return std::nullopt;
    std::optional<GoodsClassData> out = *chosen;
    co_return out;
}
