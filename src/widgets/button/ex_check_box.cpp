#include "widgets/button/ex_check_box.h"

#include "widgets/text/wrap_label.h"
#include "util/language.h"
#include "util/toast.h"

#include <QApplication>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
const EdgeInsets kBoxPadding = EdgeInsets::all(4);
const EdgeInsets kButtonPadding = EdgeInsets::only(0, 5, 5, 5);
} // namespace

// ---- CustomCheckBox

CustomCheckBox::CustomCheckBox(CustomCheckBoxParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    init();
}

void CustomCheckBox::setParams(CustomCheckBoxParams params) {
    m_p = std::move(params);
    init();
    updateGeometry();
    update();
}

void CustomCheckBox::init() {
    m_checked = m_p.value;
    m_status = m_checked ? CheckStatus::checked : CheckStatus::unchecked;
}

QSize CustomCheckBox::sizeHint() const {
    const EdgeInsets pad = m_p.padding.value_or(kBoxPadding);
    const double d = m_p.size + 2 * kRing;
    return QSize(qCeil(d + pad.horizontal()), qCeil(d + pad.vertical()));
}

QRectF CustomCheckBox::circleRect() const {
    const EdgeInsets pad = m_p.padding.value_or(kBoxPadding);
    const double d = m_p.size + 2 * kRing;
    const QRectF inner = pad.deflate(QRectF(rect()));
    return QRectF(inner.center().x() - d / 2, inner.center().y() - d / 2, d, d);
}

void CustomCheckBox::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c = circleRect();
    const QRectF ring = c.adjusted(kRing / 2, kRing / 2, -kRing / 2, -kRing / 2);
    if (m_status == CheckStatus::checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_p.fillColor);
        p.drawEllipse(c);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_p.ringColor, kRing));
    p.drawEllipse(ring);
    if (m_status == CheckStatus::checked) {
        // The standard tick, in white, sized by the glyph size.
        const double s = m_p.size;
        const QPointF o(c.center().x() - s / 2, c.center().y() - s / 2);
        QPainterPath tick;
        tick.moveTo(o + QPointF(0.18 * s, 0.52 * s));
        tick.lineTo(o + QPointF(0.40 * s, 0.73 * s));
        tick.lineTo(o + QPointF(0.82 * s, 0.30 * s));
        p.setPen(QPen(Qt::white, qMax(1.5, s / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    }
}

void CustomCheckBox::mousePressEvent(QMouseEvent *e) {
    if (e->button() == Qt::LeftButton) {
        m_pressed = true;
        e->accept();
    }
}

void CustomCheckBox::mouseReleaseEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    e->accept();
    if (rect().contains(e->position().toPoint()) && m_p.onChanged)
        m_p.onChanged(!m_checked);
}

// ---- ExCheckBox

QString ExCheckBox::defaultRefusal() { return tt(QStringLiteral("内部控制，不能改变状态")); }
QString ExCheckBox::captionRefusal() { return tt(QStringLiteral("内部控制列，不能改变状态")); }

ExCheckBox::ExCheckBox(ExCheckBoxParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    m_value = m_p.value;
    setFocusPolicy(m_p.takesFocus ? Qt::TabFocus : Qt::NoFocus);
    m_box = new CustomCheckBox(boxParams());
    if (m_p.child) {
        m_caption = m_p.child;
    } else if (m_p.text) {
        auto *label = new QLabel(*m_p.text);
        label->setObjectName(QStringLiteral("caption"));
        label->setTextFormat(Qt::PlainText);
        if (m_p.textStyle) {
            label->setFont(m_p.textStyle->font());
            if (m_p.textStyle->color.isValid())
                setTextColor(label, m_p.textStyle->color);
        }
        m_caption = label;
    }
    auto *outer = new QVBoxLayout(this);
    if (!m_caption) {
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(m_box);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        return;
    }
    outer->setContentsMargins(m_p.padding.value_or(kButtonPadding).margins());
    const bool vertical = m_p.style == ButtonInfoStyle::CTI || m_p.style == ButtonInfoStyle::CIT;
    const bool captionFirst = m_p.style == ButtonInfoStyle::RTI || m_p.style == ButtonInfoStyle::CTI;
    FlexParams fp;
    fp.axis = vertical ? FlexAxis::column : FlexAxis::row;
    fp.mainAxisSize = MainAxisSize::min;
    fp.mainAxisAlignment = m_p.mainAxisAlignment;
    const QList<QWidget *> items = captionFirst ? QList<QWidget *>{m_caption, m_box} : QList<QWidget *>{m_box, m_caption};
    outer->addWidget(new FlexList(items, fp));
    setCursor(Qt::PointingHandCursor);
    if (m_p.tooltip)
        setToolTip(plainToolTip(*m_p.tooltip));
    setAttribute(Qt::WA_Hover);
}

CustomCheckBoxParams ExCheckBox::boxParams() const {
    CustomCheckBoxParams b;
    b.value = m_value;
    b.fillColor = m_p.checkColor.value_or(RGB::deepPrimary);
    b.ringColor = m_p.borderColor.value_or(RGB::deepPrimary);
    b.size = m_p.size.value_or(14);
    b.padding = m_p.padding;
    auto *self = const_cast<ExCheckBox *>(this);
    b.onChanged = [self](bool v) { self->boxTapped(v); };
    return b;
}

void ExCheckBox::setCurrent(bool v) {
    m_value = v;
    m_box->setParams(boxParams());
}

void ExCheckBox::setValue(bool value) {
    m_p.value = value;
    setCurrent(value);
}

void ExCheckBox::boxTapped(bool wished) {
    if (!m_p.enabled) {
        Toast::show(m_p.refusalMessage ? *m_p.refusalMessage : defaultRefusal());
        return;
    }
    if (m_p.keepChecked && !wished)
        return;
    setCurrent(wished);
    if (m_p.onChanged)
        m_p.onChanged(m_value);
}

void ExCheckBox::captionTapped() {
    if (!m_p.enabled) {
        Toast::show(captionRefusal());
        return;
    }
    if (m_p.keepChecked && m_value)
        return;
    setCurrent(!m_value);
    if (m_p.onChanged)
        m_p.onChanged(m_value);
}

void ExCheckBox::mousePressEvent(QMouseEvent *e) {
    if (m_caption && e->button() == Qt::LeftButton) {
        m_pressed = true;
        e->accept();
    } else {
        QWidget::mousePressEvent(e);
    }
}

void ExCheckBox::mouseReleaseEvent(QMouseEvent *e) {
    if (!m_caption || e->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    m_pressed = false;
    e->accept();
    if (rect().contains(e->position().toPoint()))
        captionTapped();
}

void ExCheckBox::enterEvent(QEnterEvent *e) {
    m_hover = true;
    update();
    QWidget::enterEvent(e);
}

void ExCheckBox::leaveEvent(QEvent *e) {
    m_hover = false;
    update();
    QWidget::leaveEvent(e);
}

void ExCheckBox::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && hasFocus()) {
        e->accept();
        boxTapped(!m_value);
        return;
    }
    QWidget::keyPressEvent(e);
}

void ExCheckBox::focusInEvent(QFocusEvent *e) {
    update();
    QWidget::focusInEvent(e);
}

void ExCheckBox::focusOutEvent(QFocusEvent *e) {
    update();
    QWidget::focusOutEvent(e);
}

void ExCheckBox::paintEvent(QPaintEvent *) {
    // The flat button's highlight under the mouse, and where the keyboard is.
    if (!((m_caption && m_hover) || hasFocus()))
        return;
    // The flat button's hover highlight.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(WidgetTheme::buttonOverlay());
    p.drawRoundedRect(QRectF(rect()), 4, 4);
}

// ---- CheckBoxList

CheckBoxList::CheckBoxList(CheckBoxListParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    if (m_p.selectedList)
        m_selectIndexList = *m_p.selectedList;
    else if (m_p.selectedIndex)
        m_selectIndexList = {*m_p.selectedIndex};
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    build();
}

QList<int> CheckBoxList::toggled(QList<int> selection, int i, bool multiple) {
    if (!multiple)
        return {i};
    if (selection.contains(i))
        selection.removeAll(i);
    else
        selection.append(i);
    QList<int> unique;
    for (int v : std::as_const(selection))
        if (!unique.contains(v))
            unique.append(v);
    return unique;
}

void CheckBoxList::changed(int i) {
    m_selectIndexList = toggled(m_selectIndexList, i, m_p.multiple);
    if (m_p.onChanged)
        m_p.onChanged(m_selectIndexList);
    refresh();
}

void CheckBoxList::keyPressEvent(QKeyEvent *e) {
    // A single choice moves with the arrows, as a row of radio buttons does; the key comes up
    // from the focused box.
    const int step = e->key() == Qt::Key_Right ? 1 : e->key() == Qt::Key_Left ? -1 : 0;
    const int at = int(m_boxes.indexOf(qobject_cast<ExCheckBox *>(QApplication::focusWidget())));
    if (m_p.multiple || step == 0 || at < 0 || e->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    const int to = at + step;
    if (to < 0 || to >= m_boxes.size())
        return;
    m_boxes.at(to)->setFocus(Qt::TabFocusReason);
    changed(to);
}

// Shows the selection: the boxes' values and the colours of their captions.
void CheckBoxList::refresh() {
    const QColor selected = m_p.selectedColor.value_or(RGB::primary);
    for (int i = 0; i < m_boxes.size(); ++i) {
        const bool on = m_selectIndexList.contains(i);
        ExCheckBox *box = m_boxes.at(i);
        box->setValue(on);
        const TextStyle st = on ? m_p.textStyle.withColor(selected) : m_p.textStyle;
        if (box->caption()) {
            setTextColor(box->caption(), st.color.isValid() ? st.color : WidgetTheme::text());
            box->caption()->setProperty("selectedLabel", on);
        }
    }
}

void CheckBoxList::build() {
    const QColor selected = m_p.selectedColor.value_or(RGB::primary);
    QList<QWidget *> entries;
    for (int i = 0; i < m_p.labels.size(); ++i) {
        ExCheckBoxParams b;
        b.style = ButtonInfoStyle::RIT;
        b.text = m_p.labels.at(i);
        b.textStyle = m_p.textStyle;
        b.borderColor = selected;
        b.checkColor = RGB::primary;
        b.size = m_p.boxSize;
        b.padding = m_p.padding;
        b.tooltip = i < m_p.tooltips.size() ? m_p.tooltips.at(i) : QString();
        b.onChanged = [this, i](bool) { changed(i); };
        b.takesFocus = m_p.takesFocus;
        auto *box = new ExCheckBox(b);
        m_boxes.append(box);
        FlexParams wrap;
        wrap.mainAxisSize = MainAxisSize::min;
        wrap.padding = m_p.padding;
        entries.append(new FlexList({box}, wrap));
    }
    FlexParams inner;
    inner.mainAxisSize = MainAxisSize::min;
    inner.height = m_p.height;
    auto *boxes = new FlexList(entries, inner);
    QWidget *lead = m_p.leading ? m_p.leading : new QWidget;
    lead->setFixedWidth(qRound(m_p.leadingWidth));
    m_row = new FlexList({lead, boxes}, FlexParams{});
    layout()->addWidget(m_row);
    refresh();
}

#include "moc_ex_check_box.cpp"
