#include "widgets/list/swipe_action_row.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

SwipeActionRow::SwipeActionRow(QWidget *content, QList<SwipeAction> actions, std::function<void()> onTap,
                               QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap)) {
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    content->setParent(this);
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    lay->addWidget(content, 1);
    m_panel = new QWidget(this);
    auto *panelLay = new QHBoxLayout(m_panel);
    panelLay->setContentsMargins(0, 0, 0, 0);
    panelLay->setSpacing(0);
    for (const SwipeAction &a : actions) {
        ExIconButtonParams p;
        p.icon = a.icon;
        p.text = a.text;
        p.style = ButtonInfoStyle::CIT;
        p.iconColor = WidgetTheme::card();
        p.color = WidgetTheme::card();
        p.fillColor = a.color;
        const auto run = a.onPressed;
        p.onPressed = [this, run] {
            setRevealed(false);
            if (run)
                run();
        };
        auto *b = new ExIconButton(p, m_panel);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_buttons << b;
        panelLay->addWidget(b, 1);
    }
    m_panel->hide();
    lay->addWidget(m_panel);
}

void SwipeActionRow::setRevealed(bool on) {
    m_revealed = on && !m_buttons.isEmpty();
    m_panel->setFixedWidth(qMax(1, width() / 4));
    m_panel->setVisible(m_revealed);
}

void SwipeActionRow::mousePressEvent(QMouseEvent *e) {
    if (e->button() == Qt::RightButton) {
        setRevealed(!m_revealed);
        e->accept();
        return;
    }
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    m_pressed = true;
    m_dragged = false;
    m_pressAt = e->position();
    e->accept();
}

void SwipeActionRow::mouseMoveEvent(QMouseEvent *e) {
    if (!m_pressed)
        return;
    const double dx = e->position().x() - m_pressAt.x();
    if (qAbs(dx) < kDragStart)
        return;
    m_dragged = true;
    setRevealed(dx < 0);
    e->accept();
}

void SwipeActionRow::mouseReleaseEvent(QMouseEvent *e) {
    const bool tapped = m_pressed && !m_dragged && e->button() == Qt::LeftButton &&
                        rect().contains(e->position().toPoint());
    m_pressed = false;
    e->accept();
    if (!tapped)
        return;
    if (m_revealed) {
        setRevealed(false);
        return;
    }
    if (m_onTap)
        m_onTap();
}

void SwipeActionRow::resizeEvent(QResizeEvent *e) {
    QWidget::resizeEvent(e);
    if (m_revealed)
        m_panel->setFixedWidth(qMax(1, width() / 4));
}

#include "moc_swipe_action_row.cpp"
