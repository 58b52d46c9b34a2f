#include "widgets/state_page/page_app_bar.h"

#include "util/language.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {
constexpr int kBackIcon = 0xE642;
constexpr int kSide = 8;
} // namespace

PageAppBar::PageAppBar(PageAppBarParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("PageAppBar"));
    setFixedHeight(qRound(m_p.height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_title = m_p.title;
    if (m_title) {
        m_title->setParent(this);
        m_title->setFont(WidgetTheme::theme().appBar.titleStyle.font());
    }
    m_actions = new QWidget(this);
    m_actions->setObjectName(QStringLiteral("headerActions"));
    auto *row = new QHBoxLayout(m_actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget *a : std::as_const(m_p.actions))
        if (a)
            row->addWidget(a, 0, Qt::AlignVCenter);
    ExIconButtonParams bp;
    bp.icon = kBackIcon;
    bp.iconSize = 22;
    bp.width = 40;
    bp.height = 40;
    bp.tooltip = tt(QStringLiteral("返回"));
    // Leaving asks the route, so a page that guards its input is asked first.
    bp.onPressed = [this] {
        if (DialogRoute *route = DialogRoute::of(this))
            route->maybePop();
    };
    m_back = new ExIconButton(bp, this);
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->hide();
}

QColor PageAppBar::background() const { return m_p.background.value_or(WidgetTheme::theme().appBar.background); }

void PageAppBar::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.fillRect(rect(), background());
}

void PageAppBar::showEvent(QShowEvent *e) {
    QWidget::showEvent(e);
    const bool inRoute = DialogRoute::of(this) != nullptr;
    if (m_back->isVisible() != inRoute) {
        m_back->setVisible(inRoute);
        resizeEvent(nullptr);
    }
}

void PageAppBar::resizeEvent(QResizeEvent *) {
    const int h = height();
    const QSize as = m_actions->sizeHint();
    m_actions->setGeometry(width() - as.width() - kSide, 0, as.width(), h);
    int start = kSide;
    if (m_back->isVisible()) {
        m_back->setGeometry(kSide, (h - 40) / 2, 40, 40);
        start = kSide + 40;
    }
    if (!m_title)
        return;
    const int right = width() - as.width() - kSide;
    // A title that wants the width (a window's drag area) takes all of the middle.
    const bool fill = m_title->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    const int room = std::max(0, right - start);
    const int tw = fill ? room : std::min(m_title->sizeHint().width(), room);
    const int th = std::min(h, std::max(m_title->sizeHint().height(), 0));
    int x = start;
    if (m_p.centerTitle) {
        // Centred on the bar, pushed aside only where the back button or actions would cover it.
        x = (width() - tw) / 2;
        x = std::clamp(x, start, std::max(start, right - tw));
    }
    m_title->setGeometry(x, (h - th) / 2, tw, th);
}

#include "moc_page_app_bar.cpp"
