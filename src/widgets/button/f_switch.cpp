#include "widgets/button/f_switch.h"

#include "ui/util/theme_provider.h"
#include "widgets/common_widget/flex_list.h"
#include "widgets/widget_theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
// Mouse movement that makes a press a drag.
constexpr double kDragSlop = 2;
} // namespace

FSwitch::FSwitch(FSwitchParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setFocusPolicy(m_p.takesFocus ? Qt::TabFocus : Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_thumbAnim = new QVariantAnimation(this);
    m_thumbAnim->setDuration(kThumbMs);
    connect(m_thumbAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        const QPointF pt = v.toPointF();
        m_shownOffset = pt.x();
        m_shownWidth = pt.y();
        update();
    });
    m_colorAnim = new QVariantAnimation(this);
    m_colorAnim->setDuration(kColorMs);
    connect(m_colorAnim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_shownColor = v.value<QColor>();
        update();
    });
    m_fixOffset = m_p.value ? travel(m_p.size) : 0;
    m_shownOffset = m_fixOffset;
    m_shownWidth = diameter(m_p.size);
    m_shownColor = trackColor();
}

double FSwitch::dragLimit(double h) {
    // The widened thumb stops 10 short of the travel's end.
    const double t = travel(h);
    return t > kDragWidening ? t - kDragWidening : t;
}

void FSwitch::setValue(bool value) {
    m_p.value = value;
    m_fixOffset = value ? travel(m_p.size) : 0;
    animateTo();
}

QColor FSwitch::trackColor() const {
    return m_p.value ? m_p.openColor.value_or(QColor::fromRgba(0xFFFFC900)) : m_p.color.value_or(QColor::fromRgba(0xFFCCCCCC));
}

QSize FSwitch::sizeHint() const { return QSize(int(kWidth), qCeil(m_p.size)); }

QRectF FSwitch::trackRect() const {
    const QSizeF s(kWidth, m_p.size);
    const QRectF r(rect());
    double x = r.left() + (r.width() - s.width()) / 2;
    double y = r.top() + (r.height() - s.height()) / 2;
    if (m_p.alignment & Qt::AlignLeft)
        x = r.left();
    else if (m_p.alignment & Qt::AlignRight)
        x = r.right() + 1 - s.width();
    if (m_p.alignment & Qt::AlignTop)
        y = r.top();
    else if (m_p.alignment & Qt::AlignBottom)
        y = r.bottom() + 1 - s.height();
    return QRectF(QPointF(x, y), s);
}

QRectF FSwitch::thumbRect() const {
    const QRectF t = trackRect();
    const double d = diameter(m_p.size);
    const double left = t.left() + inset(m_p.size) + m_shownOffset;
    return QRectF(left, t.center().y() - d / 2, m_shownWidth, d);
}

void FSwitch::animateTo() {
    const QPointF target(m_fixOffset, diameter(m_p.size) + (m_dragging ? kDragWidening : 0));
    m_thumbAnim->stop();
    if (!isVisible() || m_dragging) {
        // A drag follows the pointer; a hidden switch shows its end state when shown.
        m_shownOffset = target.x();
        m_shownWidth = target.y();
    } else {
        m_thumbAnim->setStartValue(QPointF(m_shownOffset, m_shownWidth));
        m_thumbAnim->setEndValue(target);
        m_thumbAnim->start();
    }
    const QColor c = trackColor();
    if (c != m_colorAnim->endValue().value<QColor>() || !m_shownColor.isValid()) {
        m_colorAnim->stop();
        if (!isVisible()) {
            m_shownColor = c;
        } else {
            m_colorAnim->setStartValue(m_shownColor);
            m_colorAnim->setEndValue(c);
            m_colorAnim->start();
        }
    }
    update();
}

void FSwitch::tap() {
    m_p.value = !m_p.value;
    m_fixOffset = m_p.value ? travel(m_p.size) : 0;
    animateTo();
    if (m_p.onChanged)
        m_p.onChanged(m_p.value);
}

void FSwitch::dragStart() {
    m_dragging = true;
    animateTo();
}

void FSwitch::dragUpdate(double dx) {
    m_fixOffset = std::clamp(m_fixOffset + dx, 0.0, dragLimit(m_p.size));
    animateTo();
}

void FSwitch::dragEnd() {
    m_dragging = false;
    const bool before = m_p.value;
    m_p.value = m_fixOffset >= releaseThreshold(m_p.size);
    m_fixOffset = m_p.value ? travel(m_p.size) : 0;
    animateTo();
    if (m_p.value != before && m_p.onChanged)
        m_p.onChanged(m_p.value);
}

void FSwitch::dragCancel() {
    m_dragging = false;
    animateTo();
}

void FSwitch::mousePressEvent(QMouseEvent *e) {
    if (e->button() != Qt::LeftButton || !trackRect().contains(e->position())) {
        QWidget::mousePressEvent(e);
        return;
    }
    m_pressed = true;
    m_pressPos = e->position();
    m_lastX = e->position().x();
    e->accept();
}

void FSwitch::mouseMoveEvent(QMouseEvent *e) {
    if (!m_pressed)
        return;
    const double x = e->position().x();
    if (!m_dragging) {
        if (std::abs(x - m_pressPos.x()) < kDragSlop)
            return;
        dragStart();
    }
    dragUpdate(x - m_lastX);
    m_lastX = x;
}

void FSwitch::mouseReleaseEvent(QMouseEvent *e) {
    if (!m_pressed || e->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (m_dragging)
        dragEnd();
    else if (trackRect().contains(e->position()))
        tap();
}

void FSwitch::keyPressEvent(QKeyEvent *e) {
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && hasFocus() && !m_dragging) {
        e->accept();
        tap();
        return;
    }
    QWidget::keyPressEvent(e);
}

void FSwitch::hideEvent(QHideEvent *e) {
    if (m_dragging) {
        m_pressed = false;
        dragCancel();
    }
    QWidget::hideEvent(e);
}

void FSwitch::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = trackRect();
    p.setPen(Qt::NoPen);
    p.setBrush(m_shownColor.isValid() ? m_shownColor : trackColor());
    p.drawRoundedRect(t, t.height() / 2, t.height() / 2);
    const QRectF th = thumbRect();
    p.setBrush(m_p.sliderColor.value_or(Qt::white));
    p.drawRoundedRect(th, th.height() / 2, th.height() / 2);
    if (hasFocus()) {
        // Where the keyboard is: a ring around the track.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(palette().color(QPalette::Highlight), 1));
        p.drawRoundedRect(t.adjusted(-1.5, -1.5, 1.5, 1.5), t.height() / 2 + 1.5, t.height() / 2 + 1.5);
    }
}

// ---- ItemSwitch

QColor ItemSwitch::defaultOnColor() { return WidgetTheme::isDark() ? RGB::primary : QColor::fromRgba(0xFFFBCE53); }

ItemSwitch::ItemSwitch(ItemSwitchParams params, QWidget *parent) : QWidget(parent) {
    FSwitchParams sp;
    sp.value = params.value;
    sp.size = params.size;
    sp.onChanged = params.onChanged;
    sp.takesFocus = params.takesFocus;
    sp.openColor = params.onColor.value_or(defaultOnColor());
    sp.sliderColor = WidgetTheme::highlight();
    sp.color = WidgetTheme::hint();
    m_switch = new FSwitch(sp);
    m_switch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QList<QWidget *> items;
    if (params.label) {
        params.label->setFixedWidth(qRound(params.labelWidth));
        items.append(params.label);
    }
    items.append(m_switch);
    FlexParams fp;
    fp.mainAxisAlignment = MainAxisAlignment::spaceBetween;
    fp.padding = params.padding;
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(new FlexList(items, fp));
}

#include "moc_f_switch.cpp"
