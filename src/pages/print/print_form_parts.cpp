#include "pages/print/print_form_parts.h"

#include "model/print/label_painter.h"
#include "model/print/print_label_model.h"
#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_theme.h"
#include "widgets/state_page/window_state.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace printform {

QHBoxLayout *backTitle(QWidget *row, const QString &text, std::function<void()> onBack, Qt::Alignment alignment) {
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    ExIconButtonParams back;
    back.text = QStringLiteral("‹  ") + text;
    back.textStyle = textStyle(15, {}, true);
    back.skipTraversal = false;
    back.alignment = alignment;
    back.onPressed = std::move(onBack);
    l->addWidget(new ExIconButton(back));
    return l;
}

QWidget *backTitleRow(const QString &text, std::function<void()> onBack, Qt::Alignment alignment) {
    auto *row = new QWidget;
    backTitle(row, text, std::move(onBack), alignment)->addStretch(1);
    return row;
}

QVBoxLayout *settingsColumn(QWidget *settings) {
    auto *col = new QVBoxLayout(settings);
    col->setContentsMargins(0, 0, 0, 0);
    return col;
}

PreviewSide previewSide(const QColor &background) {
    PreviewSide side;
    side.panel = new QWidget;
    side.panel->setAutoFillBackground(true);
    QPalette pal = side.panel->palette();
    pal.setColor(QPalette::Window, background);
    side.panel->setPalette(pal);
    side.row = new QHBoxLayout(side.panel);
    auto *stack = new QWidget;
    auto *stackCol = new QVBoxLayout(stack);
    side.loading = new QLabel(tt(QStringLiteral("正在加载模板打印信息...")));
    side.loading->setStyleSheet(QStringLiteral("color: white"));
    side.loading->setAlignment(Qt::AlignCenter);
    stackCol->addWidget(side.loading, 1);
    side.scroll = new QScrollArea;
    side.scroll->setFrameShape(QFrame::NoFrame);
    side.scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    side.scroll->setStyleSheet(QStringLiteral("background: transparent"));
    side.scroll->hide();
    stackCol->addWidget(side.scroll, 1);
    side.row->addWidget(stack, 1);
    return side;
}

void addSideButtons(QHBoxLayout *row, const QList<ExIconButton *> &buttons) {
    auto *col = new QVBoxLayout;
    for (auto *b : buttons)
        col->addWidget(b);
    col->addStretch(1);
    row->addLayout(col);
}

QHBoxLayout *bodyRow(QWidget *root) {
    auto *row = new QHBoxLayout(root);
    row->setContentsMargins(0, WindowState::kTitleHeight, 0, 0);
    row->setSpacing(0);
    return row;
}

QVBoxLayout *settingsPane(QHBoxLayout *row, int width, int top, QWidget *settings) {
    auto *left = new QWidget;
    left->setFixedWidth(width);
    auto *leftCol = new QVBoxLayout(left);
    leftCol->setContentsMargins(10, top, 10, 10);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(settings);
    leftCol->addWidget(scroll, 1);
    row->addWidget(left);
    return leftCol;
}

void paintCard(QPainter &p, const LabelPreviewCard &c, const QPointF &at) {
    labelpaint::Card card;
    card.fields = &c.goods->labelFields;
    card.scale = c.scale;
    card.cardSize = c.labelSize;
    card.boxWidth = c.labelSize.width();
    p.save();
    p.translate(at);
    labelpaint::paintCard(p, card);
    p.restore();
}

QLabel *pickerTitle(const QString &text) {
    QLabel *l = plainLabel(text, textStyle(16, QColor(), true), QStringLiteral("pageTitle"));
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

ExIconButton *pickerAddButton(const QString &name, std::function<QCoro::Task<void>()> onPress) {
    ExIconButtonParams p;
    p.icon = 0xE6E0;
    p.text = tt(QStringLiteral("添加"));
    p.onPressedTask = std::move(onPress);
    auto *b = new ExIconButton(p);
    b->setObjectName(name);
    return b;
}

QGridLayout *pickerGrid(QWidget *body, int rowSpacing) {
    auto *grid = new QGridLayout(body);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(rowSpacing);
    return grid;
}

} // namespace printform
