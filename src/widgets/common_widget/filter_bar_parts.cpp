#include "ui/util/icon_provider.h"
#include "widgets/common_widget/filter_bar_parts.h"

#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
ExIconButton *listFilterBarButton(std::optional<int> icon, std::optional<QString> text, QString tooltip,
                                  const char *name, std::function<void()> onPressed) {
    ExIconButtonParams p;
    p.icon = icon;
    p.text = std::move(text);
    if (!tooltip.isEmpty())
        p.tooltip = std::move(tooltip);
    p.onPressed = std::move(onPressed);
    p.padding = EdgeInsets::all(6);
    auto *b = new ExIconButton(p);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}
} // namespace

QLabel *filterHeading(const QString &text) {
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(textStyle(13, QColor(), true).font());
    l->setContentsMargins(10, 10, 10, 4);
    return l;
}

ExIconButton *filterBarButton(int icon, std::optional<QString> text, const QString &tooltip,
                              std::function<void()> onPressed) {
    ExIconButtonParams p;
    p.icon = icon;
    p.text = std::move(text);
    p.iconSize = 20;
    p.padding = EdgeInsets::symmetric(6, 4);
    p.onPressed = std::move(onPressed);
    p.skipTraversal = false; // the panel is used from the keyboard too: Tab, then Enter or Space
    if (!tooltip.isEmpty())
        p.tooltip = tooltip;
    return new ExIconButton(p);
}

ListFilterFrame listFilterFrame(QWidget *panel, ListFilterActions on) {
    ListFilterFrame f;
    auto *lay = new QVBoxLayout(panel);
    lay->setContentsMargins(0, 0, 0, 0);
    auto *title = new QHBoxLayout;
    title->setContentsMargins(6, 4, 6, 4);
    f.close = listFilterBarButton(IconCode::close, std::nullopt, QString(), "filterClose", std::move(on.close));
    f.reset = listFilterBarButton(std::nullopt, tt(QStringLiteral("重置")), tt(QStringLiteral("清除筛选条件到默认情况")),
                                  "filterReset", std::move(on.reset));
    f.remember = listFilterBarButton(0xE61A, std::nullopt, tt(QStringLiteral("使用并记住筛选条件，下次自动使用")),
                                     "filterRemember", std::move(on.remember));
    f.query = listFilterBarButton(0xE680, std::nullopt, tt(QStringLiteral("使用筛选条件进行查询")), "filterQuery",
                                  std::move(on.query));
    title->addWidget(f.close);
    title->addStretch();
    title->addWidget(f.reset);
    title->addWidget(f.remember);
    title->addWidget(f.query);
    lay->addLayout(title);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    f.body = new QWidget;
    f.bodyLayout = new QVBoxLayout(f.body);
    scroll->setWidget(f.body);
    lay->addWidget(scroll, 1);
    return f;
}

QLabel *listFilterSection(const QString &text) {
    auto *l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setObjectName(QStringLiteral("sectionTitle"));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

void clearListFilterBody(QVBoxLayout *body) {
    while (QLayoutItem *item = body->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

QCoro::Task<bool> showListFilterPanel(QWidget *panel) {
    ScaffoldDialogOptions options;
    options.width = 400;
    const QVariant result = co_await showScaffoldDialog(panel, options);
    co_return result.toBool();
}
