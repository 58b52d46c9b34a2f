#include "widgets/list/item_action_sheet.h"

#include "util/language.h"
#include "widgets/button/ex_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/list/bottom_data_sheet.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
QCoro::Task<std::optional<int>> showItemActionSheet(QString itemName, QStringList entries) {
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("itemActionSheet"));
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(10, 10, 10, 10);
    auto *head = new QLabel(tt(QStringLiteral("你选择了")) + QStringLiteral("：") + itemName);
    head->setTextFormat(Qt::PlainText);
    head->setAlignment(Qt::AlignCenter);
    head->setFont(textStyle(14, {}, true).font());
    col->addWidget(head);
    for (int i = 0; i < entries.size(); ++i) {
        ExButtonParams p;
        p.text = entries[i];
        p.padding = EdgeInsets::symmetric(12, 10);
        p.onPressed = [content, i] { closeDialog(content, i); };
        auto *b = new ExButton(p);
        b->setObjectName(QStringLiteral("itemAction%1").arg(i));
        col->addWidget(b);
    }
    const QVariant v = co_await showBottomScrollSheet(content);
    if (!v.isValid())
        co_return std::nullopt;
    co_return v.toInt();
}
} // namespace

std::function<QCoro::Task<std::optional<int>>(QString, QStringList)> ItemActionSheet::show = showItemActionSheet;
