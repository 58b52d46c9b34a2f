#include "widgets/dialog/share_chooser.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_function.h"
#include "widgets/widget_theme.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {
QLabel *shareChooserText(const QString &text, const TextStyle &style) {
    QLabel *l = plainLabel(text, style);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The icon above its caption and note; the texts are the same in every language.
ExIconButton *shareChooserButton(int icon, QColor color, const QString &caption, const QString &note,
                                 std::function<void()> onPressed, const QString &name) {
    auto *texts = new QWidget;
    auto *lay = new QVBoxLayout(texts);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(10);
    lay->addWidget(shareChooserText(caption, textStyle(13.6, {}, true)));
    lay->addWidget(shareChooserText(note, textStyle(11, WidgetTheme::grey())));
    ExIconButtonParams p;
    p.icon = icon;
    p.iconSize = 35;
    p.iconColor = color;
    p.child = texts;
    p.style = ButtonInfoStyle::CIT;
    p.onPressed = std::move(onPressed);
    p.skipTraversal = false;
    auto *b = new ExIconButton(p);
    b->setObjectName(name);
    return b;
}
} // namespace

QCoro::Task<std::optional<bool>> shareDialog(std::function<void()> mini, std::function<void()> web, QString title) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("shareChooser"));
    box->setFixedWidth(360);
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(30, 20, 30, 20);
    col->setSpacing(0);
    col->addSpacing(10);
    col->addWidget(shareChooserText(title, textStyle(15.6, {}, true)));
    col->addSpacing(30);
    // Which action runs is decided by the tap; it runs once the dialog is gone.
    auto chosen = std::make_shared<std::function<void()>>();
    QPointer<QWidget> guard = box;
    col->addWidget(shareChooserButton(
        0xE756, QColor::fromRgba(0xFFEEA300), QStringLiteral("网页商城"), QStringLiteral("支持手机、电脑，各类社交平台"),
        [guard, chosen, web] {
            *chosen = web;
            if (guard)
                closeDialog(guard);
        },
        QStringLiteral("webShare")));
    col->addSpacing(40);
    col->addWidget(shareChooserButton(
        0xE79B, QColor::fromRgba(0xFF59B21E), QStringLiteral("微信小程序"), QStringLiteral("仅支持微信小程序使用"),
        [guard, chosen, mini] {
            *chosen = mini;
            if (guard)
                closeDialog(guard);
        },
        QStringLiteral("miniShare")));
    col->addSpacing(30);
    co_await showCustomDialog(box);
    if (*chosen)
        (*chosen)();
    co_return std::nullopt;
}
