#include "widgets/button/save_and_cancel.h"

#include "util/language.h"
#include "widgets/button/ex_button.h"
#include "widgets/dashed_container/dashed_container.h"
#include "widgets/widget_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
void wrapIn(QWidget *outer, QWidget *inner, EdgeInsets margins = {}) {
    auto *lay = new QVBoxLayout(outer);
    lay->setContentsMargins(margins.margins());
    lay->addWidget(inner);
}
} // namespace

SaveAndCancel::SaveAndCancel(SaveAndCancelParams p, QWidget *parent) : QWidget(parent) {
    const TextStyle highlighted = textStyle(13.6, Qt::white);
    auto make = [&](const QString &caption, bool highlight, std::function<void()> action, const QString &name) {
        ExIconButtonParams b;
        b.text = caption;
        b.height = p.height;
        b.skipTraversal = p.skipTraversal;
        b.onPressed = std::move(action);
        if (highlight) {
            b.textStyle = highlighted;
            b.fillColor = RGB::deepPrimary;
        } else {
            b.fillColor = WidgetTheme::canvas();
        }
        auto *button = new ExIconButton(b);
        button->setObjectName(name);
        return button;
    };
    m_cancel = make(tt(QStringLiteral("放弃")), !p.saveFirst, p.onCancel, QStringLiteral("cancelButton"));
    m_save = make(p.saveCaption.value_or(tt(QStringLiteral("保存"))), p.saveFirst, p.onSave, QStringLiteral("saveButton"));
    FlexParams fp;
    fp.padding = p.padding.value_or(EdgeInsets::symmetric(10, 0));
    fp.margin = p.margin.value_or(EdgeInsets::symmetric(0, 10));
    fp.separator = FlexList::gap(20);
    fp.flexList = {1};
    wrapIn(this, new FlexList({m_cancel, m_save}, fp));
}

ExIconButton *addBaseButton(std::function<void()> onPressed) {
    ExIconButtonParams b;
    b.text = tt(QStringLiteral("新增"));
    b.textStyle = textStyle(14.2, WidgetTheme::highlight());
    b.icon = 0xE6E0;
    b.iconSize = 18;
    b.iconColor = WidgetTheme::highlight();
    b.style = ButtonInfoStyle::RTI;
    b.fillColor = RGB::deepPrimary;
    if (WidgetTheme::isDark())
        b.borderColor = QColor::fromRgba(0xFF191919);
    b.padding = EdgeInsets::only(10, 3, 5, 3);
    b.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    b.onPressed = std::move(onPressed);
    return new ExIconButton(b);
}

namespace {
QColor secondaryContainerOrSecondary() {
    const QColor c = WidgetTheme::secondaryContainer();
    return c.isValid() ? c : WidgetTheme::theme().scheme.secondary;
}
} // namespace

ExIconButton *filterButton(std::function<void()> onPressed) {
    ExIconButtonParams b;
    b.icon = 0xE61F;
    b.iconSize = 20;
    b.tooltip = tt(QStringLiteral("筛选"));
    b.fillColor = secondaryContainerOrSecondary();
    b.borderColor = WidgetTheme::outline();
    b.padding = EdgeInsets::symmetric(5, 3);
    b.alignment = Qt::AlignRight | Qt::AlignVCenter;
    b.onPressed = std::move(onPressed);
    b.skipTraversal = false; // the filter panel opens from the keyboard too
    return new ExIconButton(b);
}

ExButton *selectButton(SelectButtonParams p) {
    ExButtonParams b;
    b.text = p.caption.value_or(QString());
    b.textStyle = textStyle(13, p.selected && !WidgetTheme::isDark() ? QColor(Qt::white) : QColor());
    b.fillColor = p.selected ? RGB::deepPrimary : WidgetTheme::canvas();
    b.borderColor = WidgetTheme::theme().dividerColor;
    b.padding = EdgeInsets::symmetric(6, 3);
    b.width = p.width;
    b.height = p.height.value_or(40);
    b.alignment = Qt::AlignCenter;
    b.onPressed = std::move(p.onPressed);
    return new ExButton(b);
}

ExIconButton *selectIconButton(FlexList *content, bool selected, std::function<void()> onPressed, double height) {
    const QColor textColor = selected ? RGB::deepPrimary : WidgetTheme::grey();
    for (QLabel *l : content->findChildren<QLabel *>()) {
        TextStyle st = textStyle(13, textColor);
        l->setFont(st.font());
        l->setAlignment(Qt::AlignCenter);
        setTextColor(l, textColor);
    }
    ExIconButtonParams b;
    b.child = content;
    b.color = textColor;
    b.fillColor = selected ? RGB::primary : WidgetTheme::card();
    b.hoverColor = QColor(Qt::transparent);
    b.padding = EdgeInsets::all(4);
    b.margin = EdgeInsets::all(2);
    b.height = height;
    b.onPressed = std::move(onPressed);
    return new ExIconButton(b);
}

WrapTextButton::WrapTextButton(const QString &text, bool selected, EdgeInsets padding, std::function<void()> onPressed,
                               QWidget *parent)
    : QWidget(parent), m_selected(selected), m_onPressed(std::move(onPressed)) {
    m_label = new QLabel(text);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    TextStyle st = textStyle(13, selected ? WidgetTheme::highlight() : QColor());
    st.height = 1.5;
    m_label->setFont(st.font());
    if (selected)
        setTextColor(m_label, WidgetTheme::highlight());
    wrapIn(this, m_label, padding);
    setCursor(Qt::PointingHandCursor);
}

void WrapTextButton::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_selected ? RGB::deepPrimary : WidgetTheme::canvas());
    p.drawRoundedRect(QRectF(rect()), 4, 4);
}

void WrapTextButton::mousePressEvent(QMouseEvent *e) { e->accept(); }

void WrapTextButton::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onPressed)
        m_onPressed();
}

QWidget *addIconButton(AddIconButtonParams p) {
    const QColor hi = WidgetTheme::highlight();
    auto *caption = new QLabel(p.caption);
    caption->setTextFormat(Qt::PlainText);
    caption->setFont(textStyle(13).font());
    setTextColor(caption, hi);
    auto *icon = new ExIcon(p.icon, hi, 16);
    FlexParams row;
    row.mainAxisSize = MainAxisSize::min;
    row.separator = FlexList::gap(3);
    ExIconButtonParams b;
    b.child = new FlexList({caption, icon}, row);
    b.width = p.width;
    b.height = 30;
    b.padding = EdgeInsets();
    b.fillColor = WidgetTheme::theme().primaryColor;
    b.borderRadius = BorderRadius::circular(8);
    QColor shadow(0, 0, 0);
    shadow.setAlphaF(0.38f);
    b.shadow = {BoxShadow{shadow, QPointF(0, 3), 6, 0}};
    b.onPressed = std::move(p.onPressed);
    auto *button = new ExIconButton(b);
    auto *outer = new QWidget;
    auto *lay = new QHBoxLayout(outer);
    lay->setContentsMargins(p.margin.value_or(EdgeInsets::all(10)).margins());
    lay->addWidget(button, 0, Qt::AlignCenter);
    return outer;
}

ExIconButton *circleButton(QColor color, int icon, std::function<void()> onPressed) {
    ExIconButtonParams b;
    b.icon = icon;
    b.iconSize = 16.5;
    b.iconColor = Qt::white;
    b.fillColor = color;
    b.width = 30;
    b.height = 30;
    b.padding = EdgeInsets();
    b.iconPadding = EdgeInsets();
    b.borderRadius = BorderRadius::circular(30);
    b.shadow = {BoxShadow{QColor::fromRgba(0x22000000), QPointF(3, 3), 6, 0}};
    b.onPressed = std::move(onPressed);
    return new ExIconButton(b);
}

DashedButton::DashedButton(DashedButtonParams p, QWidget *parent) : QWidget(parent) {
    ExIconButtonParams b;
    if (p.caption)
        b.child = p.caption;
    else
        b.icon = 0xE6E0;
    b.padding = EdgeInsets();
    b.height = p.height;
    b.onPressed = std::move(p.onPressed);
    m_button = new ExIconButton(b);
    m_button->setObjectName(QStringLiteral("dashedButton"));
    DashedContainerParams d;
    d.dashColor = QColor::fromRgba(0xFFA5A5A5);
    d.strokeWidth = 1;
    d.gapLength = 3;
    d.dashLength = 3;
    d.radius = 3;
    d.boxShape = BoxShape::rectangle;
    m_outline = new DashedContainer(m_button, d);
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(p.margin.margins());
    lay->addWidget(m_outline, 0, p.alignment);
}

QWidget *addDecItem(QWidget *middle, std::function<void()> onIncrease, std::function<void()> onDecrease) {
    auto make = [](int icon, std::function<void()> action, const QString &name) {
        ExIconButtonParams b;
        b.icon = icon;
        b.iconSize = 26;
        b.padding = EdgeInsets::all(3);
        b.iconPadding = EdgeInsets::all(3);
        b.onPressed = std::move(action);
        auto *button = new ExIconButton(b);
        button->setObjectName(name);
        return button;
    };
    FlexParams row;
    row.mainAxisAlignment = MainAxisAlignment::start;
    return new FlexList({make(0xE603, std::move(onDecrease), QStringLiteral("decrease")), middle,
                         make(0xE6E0, std::move(onIncrease), QStringLiteral("increase"))},
                        row);
}

#include "moc_save_and_cancel.cpp"
