#include "pages/login/page_parts.h"
#include "ui/util/select_on_focus.h"

#include "util/language.h"
#include "widgets/state_page/page_app_bar.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace LoginPageParts {

void SelectingEdit::focusInEvent(QFocusEvent *e) {
    QLineEdit::focusInEvent(e);
    selectAllNextTurn(this);
}

QVBoxLayout *frame(QWidget *page, const QString &title, QColor background) {
    if (background.isValid()) {
        page->setAutoFillBackground(true);
        QPalette p = page->palette();
        p.setColor(QPalette::Window, background);
        page->setPalette(p);
    }
    auto *root = new QVBoxLayout(page);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    auto *heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setFont(textStyle(16, {}, true).font());
    PageAppBarParams bp;
    bp.title = heading;
    root->addWidget(new PageAppBar(bp, page));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 10);
    root->addLayout(body, 1);
    return body;
}

QWidget *fieldRow(const QString &labelText, int labelWidth, QLineEdit *field, QWidget *parent, QLabel **label) {
    auto *row = new QWidget(parent);
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(10, 4, 10, 4);
    auto *lab = new QLabel(labelText, row);
    lab->setFixedWidth(labelWidth);
    lab->setFont(textStyle(13.6).font());
    l->addWidget(lab);
    field->setParent(row);
    field->setFrame(false);
    field->setMinimumHeight(40);
    l->addWidget(field, 1);
    if (label)
        *label = lab;
    return row;
}

ExIconButton *wideButton(const QString &text, QColor fill, std::function<void()> onPressed, QWidget *parent,
                         std::optional<double> width) {
    ExIconButtonParams p;
    p.text = text;
    p.textStyle = textStyle(15, Qt::white, true);
    p.fillColor = fill;
    p.width = width;
    p.height = 45;
    p.borderRadius = BorderRadius::circular(5);
    p.skipTraversal = false;
    p.onPressed = std::move(onPressed);
    return new ExIconButton(p, parent);
}

} // namespace LoginPageParts
