#include "pages/print/print_form_parts.h"

#include "model/label_painter.h"
#include "model/print_label_model.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_theme.h"
#include "widgets/state_page/window_state.h"

#include <QHBoxLayout>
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

} // namespace printform
