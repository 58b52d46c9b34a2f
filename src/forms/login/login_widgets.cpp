#include "forms/login/login_widgets.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace loginui {

QLineEdit *field(const QString &name, const QString &hint, QWidget *parent) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setPlaceholderText(hint);
    e->setMinimumHeight(36);
    e->setFont(textStyle(14).font());
    // An outline the user can see on the dialog's card, in the primary colour while focused.
    e->setStyleSheet(QStringLiteral("QLineEdit{border:1px solid %1;border-radius:4px;padding:0 6px;}"
                                    "QLineEdit:focus{border-color:%2;}")
                         .arg(WidgetTheme::outline().name(), WidgetTheme::primary().name()));
    return e;
}

QLineEdit *codeField(int width, QWidget *parent) {
    QLineEdit *e = field(QStringLiteral("smsCode"), QString(), parent);
    e->setMaxLength(4);
    e->setFixedWidth(width);
    e->setInputMethodHints(Qt::ImhDigitsOnly);
    return e;
}

QLineEdit *passwordField(const QString &name, const QString &hint, QWidget *parent) {
    QLineEdit *e = field(name, hint, parent);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

QWidget *row(const QString &label, int labelWidth, QWidget *content, QWidget *parent) {
    auto *w = new QWidget(parent);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto *caption = new QLabel(label, w);
    caption->setFixedWidth(labelWidth);
    caption->setFont(textStyle(14).font());
    l->addWidget(caption);
    content->setParent(w);
    l->addWidget(content, 1);
    return w;
}

QLabel *text(const QString &t, double size, bool bold, QWidget *parent) {
    auto *l = new QLabel(t, parent);
    l->setWordWrap(true);
    l->setFont(textStyle(size, {}, bold).font());
    return l;
}

ExIconButton *button(const QString &name, const QString &t, int width, int height, std::function<void()> onPressed,
                     QWidget *parent) {
    ExIconButtonParams p;
    p.text = t;
    p.textStyle = textStyle(15, Qt::white);
    p.fillColor = QColor::fromRgba(0xFFA6A6A6);
    if (width > 0)
        p.width = width;
    p.height = height;
    p.borderRadius = BorderRadius::circular(5);
    p.skipTraversal = false;
    p.onPressed = std::move(onPressed);
    auto *b = new ExIconButton(p, parent);
    b->setObjectName(name);
    return b;
}

void setButtonColor(ExIconButton *button, const QColor &color) {
    // The fill is part of the button's parameters: a new look needs a new paint only.
    const_cast<ExIconButtonParams &>(button->params()).fillColor = color;
    button->update();
}

} // namespace loginui
