#include "widgets/common_widget/tap_card.h"

#include "widgets/widget_theme.h"

#include <QMouseEvent>

namespace {
void tapCardPaint(QWidget *w) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, WidgetTheme::card());
    w->setPalette(p);
}
} // namespace

QWidget *themeCard(QWidget *parent) {
    auto *card = new QWidget(parent);
    tapCardPaint(card);
    return card;
}

TapCard::TapCard(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap)) {
    setCursor(Qt::PointingHandCursor);
    tapCardPaint(this);
}

void TapCard::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
        m_onTap();
}
