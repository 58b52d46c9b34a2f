#include "widgets/common_widget/card_panel.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/text/wrap_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
QColor cardColor() { return WidgetTheme::card(); }
QColor pageColor() { return WidgetTheme::scaffold(); }

QLabel *styledLabel(const QString &text, const TextStyle &style) {
    auto *l = new WrapLabel(text);
    l->setFont(style.font());
    if (style.color.isValid())
        setTextColor(l, style.color);
    return l;
}

// What a card's params share with its box: the axis, the spacing, the colours and the width.
template <class Params> FlexParams cardFlex(const Params &p) {
    FlexParams f;
    f.axis = p.axis;
    f.crossAxisAlignment = p.crossAxisAlignment;
    f.padding = p.padding;
    f.margin = p.margin;
    f.color = p.color;
    f.themeColor = cardColor;
    f.width = p.width;
    f.flexList = p.flexList;
    return f;
}
} // namespace

FlexParams CardPanel::flexParams(const CardPanelParams &p) {
    FlexParams f = cardFlex(p);
    f.mainAxisAlignment = p.mainAxisAlignment;
    f.mainAxisSize = MainAxisSize::min;
    f.height = p.height;
    f.border = p.border;
    f.boxShadow = p.boxShadow;
    f.borderRadius = p.borderRadius;
    return f;
}

CardPanel::CardPanel(const QList<QWidget *> &children, CardPanelParams params, QWidget *parent)
    : FlexList(children, flexParams(params), parent) {
    setObjectName(QStringLiteral("CardPanel"));
}

FlexParams CardContainer::flexParams(const CardContainerParams &p) {
    FlexParams f = cardFlex(p);
    f.mainAxisAlignment = MainAxisAlignment::spaceBetween;
    f.mainAxisSize = p.mainAxisSize;
    f.borderRadius = p.borderRadius.value_or(BorderRadius::circular(9));
    f.boxShadow = {BoxShadow{WidgetTheme::shadow(), QPointF(0, 0), 10, 0}};
    return f;
}

CardContainer::CardContainer(const QList<QWidget *> &children, CardContainerParams params, QWidget *parent)
    : FlexList(children, flexParams(params), parent) {
    setObjectName(QStringLiteral("CardContainer"));
}

ExTile::ExTile(ExTileParams params, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ExTile"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(params.padding.margins());
    row->setSpacing(0);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    m_title = styledLabel(params.title, params.titleStyle.value_or(WidgetTheme::theme().listTile.titleStyle));
    m_title->setObjectName(QStringLiteral("title"));
    column->addWidget(m_title);
    if (!params.subtitle.isEmpty()) {
        m_subtitle = styledLabel(params.subtitle, textStyle(11, WidgetTheme::grey()));
        m_subtitle->setObjectName(QStringLiteral("subtitle"));
        column->addWidget(m_subtitle);
    }
    row->addLayout(column, 1);
    if (params.trailing)
        row->addWidget(params.trailing, 0, Qt::AlignVCenter);
}

namespace {
FlexParams dividerParams(const GreyDividerParams &p) {
    FlexParams f;
    f.width = std::numeric_limits<double>::infinity();
    f.themeColor = pageColor;
    f.padding = p.padding;
    f.flexList = p.trailing ? QList<int>{1, 0} : QList<int>{1};
    return f;
}

QList<QWidget *> dividerChildren(const GreyDividerParams &p, QLabel *label) {
    QList<QWidget *> out{label};
    if (p.trailing)
        out << p.trailing;
    return out;
}
} // namespace

GreyDivider::GreyDivider(GreyDividerParams params, QWidget *parent)
    : GreyDivider(params, styledLabel(params.text, params.textStyle), parent) {}

GreyDivider::GreyDivider(const GreyDividerParams &params, QLabel *label, QWidget *parent)
    : FlexList(dividerChildren(params, label), dividerParams(params), parent), m_label(label) {
    setObjectName(QStringLiteral("GreyDivider"));
    m_label->setObjectName(QStringLiteral("text"));
}

ListCircleCap::ListCircleCap(bool top, EdgeInsets margin, QWidget *parent) : QWidget(parent), m_top(top), m_margin(margin) {
    setObjectName(top ? QStringLiteral("ListCircleTop") : QStringLiteral("ListCircleBottom"));
    setFixedHeight(qRound(10 + margin.vertical()));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ListCircleCap::paintEvent(QPaintEvent *) {
    QPainter p(this);
    BoxDecoration d;
    d.color = WidgetTheme::card();
    d.borderRadius = m_top ? BorderRadius{9, 9, 0, 0} : BorderRadius{0, 0, 9, 9};
    d.boxShadow = {m_top ? BoxShadow{WidgetTheme::shadow(), QPointF(0, -2), 2, 0}
                         : BoxShadow{WidgetTheme::shadow(), QPointF(0, 5), 5, 0}};
    paintDecoration(p, m_margin.deflate(QRectF(rect())), d);
}

DottedAddWidget::DottedAddWidget(double size, QWidget *parent) : QWidget(parent), m_size(size) {
    setObjectName(QStringLiteral("DottedAddWidget"));
    setFixedSize(qRound(size), qRound(size));
}

void DottedAddWidget::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintIconGlyph(p, QRectF(rect()), 0xE6A9, m_size, WidgetTheme::icon());
}

#include "moc_card_panel.cpp"
