#include "widgets/grid/lattice_grid/widgets/lattice_scrollbar.h"

#include "widgets/grid/lattice_grid/widgets/linked_scroll_controller_group.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

namespace {
// A press that moves this far before the 100 ms are up is no thumb press.
constexpr double kTouchSlop = 18;

QEasingCurve fadeCurve() { return LinkedScrollControllerGroup::cubic(0.4, 0.0, 0.2, 1.0); }
} // namespace

double LatticeScrollMetrics::extentInside() const {
    return std::min(pixels, maxScrollExtent) - std::max(pixels, minScrollExtent) +
           std::min(viewportDimension, maxScrollExtent - minScrollExtent + viewportDimension);
}

// ---- painter ----

double LatticeScrollbarPainter::mainAxisPadding() const {
    return vertical() ? padding.top() + padding.bottom() : padding.left() + padding.right();
}

double LatticeScrollbarPainter::trackExtent() const {
    return lastMetrics ? lastMetrics->viewportDimension - 2 * mainAxisMargin - mainAxisPadding() : 0;
}

double LatticeScrollbarPainter::totalContentExtent() const {
    const auto &m = *lastMetrics;
    return m.maxScrollExtent - m.minScrollExtent + m.viewportDimension;
}

double LatticeScrollbarPainter::beforeExtent() const {
    const auto &m = *lastMetrics;
    return lastAxisDirection && isReversed(*lastAxisDirection) ? m.extentAfter() : m.extentBefore();
}

double LatticeScrollbarPainter::afterExtent() const {
    const auto &m = *lastMetrics;
    return lastAxisDirection && isReversed(*lastAxisDirection) ? m.extentBefore() : m.extentAfter();
}

double LatticeScrollbarPainter::thumbExtent() const {
    const auto &m = *lastMetrics;
    const double track = trackExtent();
    const double pad = mainAxisPadding();
    const double fractionVisible = std::clamp((m.extentInside() - pad) / (totalContentExtent() - pad), 0.0, 1.0);
    const double thumb = std::max(std::min(track, minOverscrollLength), track * fractionVisible);
    const double safeMin = std::min(minLength, track);
    if (beforeExtent() > 0 && afterExtent() > 0)
        return std::clamp(thumb, safeMin, track);
    // At an end or over-scrolled: the lower bound shrinks as the over-scroll grows.
    const double overscrolled = std::clamp(1 - m.extentInside() / m.viewportDimension, 0.0, 0.2);
    return std::clamp(thumb, safeMin * (1 - overscrolled / 0.2), track);
}

double LatticeScrollbarPainter::getScrollToTrack(const LatticeScrollMetrics &m, double thumb) const {
    const double scrollable = m.maxScrollExtent - m.minScrollExtent;
    double fraction = scrollable > 0 ? std::clamp((m.pixels - m.minScrollExtent) / scrollable, 0.0, 1.0) : 0;
    if (lastAxisDirection && isReversed(*lastAxisDirection))
        fraction = 1 - fraction;
    return fraction * (trackExtent() - thumb);
}

double LatticeScrollbarPainter::getTrackToScroll(double thumbOffsetLocal) const {
    if (!lastMetrics)
        return 0;
    const double room = trackExtent() - thumbExtent();
    if (room <= 0)
        return 0;
    return (lastMetrics->maxScrollExtent - lastMetrics->minScrollExtent) * thumbOffsetLocal / room;
}

void LatticeScrollbarPainter::layout(QSizeF size) {
    if (!lastMetrics || !lastAxisDirection)
        return;
    const auto &m = *lastMetrics;
    if (m.maxScrollExtent <= m.minScrollExtent || m.viewportDimension <= mainAxisPadding() || trackExtent() <= 0)
        return;
    const bool vert = vertical();
    const double before = vert ? padding.top() : padding.left();
    const double thumb = thumbExtent();
    thumbOffset = getScrollToTrack(m, thumb) + mainAxisMargin + before;
    if (!std::isfinite(m.maxScrollExtent))
        return;
    const double t = thickness, c = crossAxisMargin, a = mainAxisMargin, T = trackExtent();
    const double W = size.width(), H = size.height();
    if (vert && textDirection == Qt::LeftToRight) {
        thumbRect = QRectF(W - t - c - padding.right(), thumbOffset, t, thumb);
        trackRect = QRectF(W - t - 2 * c - padding.right(), a, t + 2 * c, T);
    } else if (vert) {
        thumbRect = QRectF(c + padding.left(), thumbOffset, t, thumb);
        trackRect = QRectF(padding.left(), a, t + 2 * c, T);
    } else {
        thumbRect = QRectF(thumbOffset, H - t - c - padding.bottom(), thumb, t);
        trackRect = QRectF(a, H - t - 2 * c - padding.bottom(), T, t + 2 * c);
    }
}

void LatticeScrollbarPainter::paint(QPainter &p, QSizeF size) {
    layout(size);
    if (!thumbRect || opacity <= 0 || !lastMetrics || lastMetrics->maxScrollExtent <= lastMetrics->minScrollExtent)
        return;
    // Track and its border are transparent: only the thumb shows.
    QColor c = color;
    c.setAlphaF(c.alphaF() * opacity);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(*thumbRect, radius, radius);
    p.restore();
}

bool LatticeScrollbarPainter::hitTestOnlyThumbInteractive(QPointF position, bool touch) const {
    if (!thumbRect || opacity <= 0 || !lastMetrics || lastMetrics->maxScrollExtent == lastMetrics->minScrollExtent)
        return false;
    if (!touch)
        return thumbRect->contains(position);
    const QPointF centre = thumbRect->center();
    const QRectF square(centre.x() - 24, centre.y() - 24, 48, 48);
    return thumbRect->united(square).contains(position);
}

std::optional<bool> LatticeScrollbarPainter::hitTest(QPointF position) const {
    if (!thumbRect)
        return std::nullopt;
    if (opacity <= 0 || !lastMetrics || lastMetrics->maxScrollExtent <= lastMetrics->minScrollExtent)
        return false;
    return trackRect && trackRect->contains(position);
}

// ---- state ----

LatticeScrollbar::LatticeScrollbar(LinkedScrollController *horizontal, LinkedScrollController *vertical,
                                   Settings settings, QObject *parent)
    : QObject(parent), m_horizontal(horizontal), m_vertical(vertical), m_settings(settings),
      m_fade(new QVariantAnimation(this)), m_thickness(new QVariantAnimation(this)) {
    m_painter.thickness = settings.thickness;
    m_painter.radius = settings.radius;
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_fadeValue = v.toDouble();
        m_painter.opacity = fadeCurve().valueForProgress(m_fadeValue);
        Q_EMIT repaint();
    });
    connect(m_thickness, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_thicknessValue = v.toDouble();
        updateThickness();
    });
    m_fadeoutTimer.setSingleShot(true);
    connect(&m_fadeoutTimer, &QTimer::timeout, this, &LatticeScrollbar::fadeOut);
    m_pressTimer.setSingleShot(true);
    m_pressTimer.setInterval(kPressMs);
    connect(&m_pressTimer, &QTimer::timeout, this, &LatticeScrollbar::handleLongPressStart);
    // Always shown: the bar shows itself after the first frame, without any scrolling.
    QTimer::singleShot(0, this, &LatticeScrollbar::triggerScrollbar);
}

LatticeScrollbar::~LatticeScrollbar() = default;

void LatticeScrollbar::setControllers(LinkedScrollController *horizontal, LinkedScrollController *vertical) {
    m_horizontal = horizontal;
    m_vertical = vertical;
}

void LatticeScrollbar::setSettings(Settings settings) {
    const bool alwaysChanged = settings.isAlwaysShown != m_settings.isAlwaysShown;
    m_settings = settings;
    updateThickness();
    if (!alwaysChanged)
        return;
    if (settings.isAlwaysShown) {
        QTimer::singleShot(0, this, &LatticeScrollbar::triggerScrollbar);
        fadeIn();
    } else {
        fadeOut();
    }
}

void LatticeScrollbar::setDark(bool dark) {
    m_painter.color = dark ? QColor(0xFF, 0xFF, 0xFF, 0x80) : QColor(0, 0, 0, 0x59);
    Q_EMIT repaint();
}

double LatticeScrollbar::currentThickness() const {
    return m_settings.thickness + m_thicknessValue * (m_settings.thicknessWhileDragging - m_settings.thickness);
}

double LatticeScrollbar::currentRadius() const {
    return m_settings.radius + m_thicknessValue * (4.0 - m_settings.radius);
}

void LatticeScrollbar::updateThickness() {
    m_painter.thickness = currentThickness();
    m_painter.radius = currentRadius();
    Q_EMIT repaint();
}

void LatticeScrollbar::fadeIn() {
    if (m_fade->state() == QAbstractAnimation::Running && m_fade->endValue().toDouble() == 1)
        return;
    m_fade->stop();
    if (m_fadeValue >= 1)
        return;
    m_fade->setStartValue(m_fadeValue);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(std::max(1, int(kFadeMs * (1 - m_fadeValue))));
    m_fade->start();
}

void LatticeScrollbar::fadeOut() {
    m_fade->stop();
    if (m_fadeValue <= 0)
        return;
    m_fade->setStartValue(m_fadeValue);
    m_fade->setEndValue(0.0);
    m_fade->setDuration(std::max(1, int(kFadeMs * m_fadeValue)));
    m_fade->start();
}

void LatticeScrollbar::startFadeoutTimer() {
    if (m_settings.isAlwaysShown)
        return;
    m_fadeoutTimer.start(kFadeoutDelayMs);
}

void LatticeScrollbar::callFadeoutTimer() {
    if (!m_dragged)
        startFadeoutTimer();
}

void LatticeScrollbar::triggerScrollbar() {
    if (!m_settings.isAlwaysShown)
        return;
    m_fadeoutTimer.stop();
    if (m_vertical && m_vertical->hasClients()) {
        // A scroll by 0: the usual report, so the vertical thumb shows.
        LatticeScrollMetrics m{m_vertical->offset(), 0, m_vertical->maxScrollExtent(), *m_vertical->viewportDimension()};
        handleScrollUpdate(LatticeAxisDirection::down, m);
        callFadeoutTimer();
    }
}

void LatticeScrollbar::handleScrollUpdate(LatticeAxisDirection axis, const LatticeScrollMetrics &metrics) {
    if (metrics.maxScrollExtent <= metrics.minScrollExtent)
        return;
    m_lastHorizontal = !LatticeScrollbarPainter::isVertical(axis);
    fadeIn();
    m_fadeoutTimer.stop();
    // The painter keeps one set of metrics per axis and paints the axis updated last.
    auto &slot = m_lastHorizontal ? m_horizontalMetrics : m_verticalMetrics;
    const bool same = slot && slot->extentBefore() == metrics.extentBefore() &&
                      slot->extentInside() == metrics.extentInside() &&
                      slot->extentAfter() == metrics.extentAfter() && m_painter.lastAxisDirection == axis;
    if (same)
        return;
    slot = metrics;
    m_painter.lastMetrics = metrics;
    m_painter.lastAxisDirection = axis;
    Q_EMIT repaint();
}

void LatticeScrollbar::handleScrollEnd() { callFadeoutTimer(); }

void LatticeScrollbar::paint(QPainter &p, QSizeF size) { m_painter.paint(p, size); }

LinkedScrollController *LatticeScrollbar::controller() const { return m_lastHorizontal ? m_horizontal : m_vertical; }

bool LatticeScrollbar::pressEvent(QPointF position, bool touch) {
    if (!m_painter.hitTestOnlyThumbInteractive(position, touch))
        return false;
    m_pressPosition = position;
    m_pressTimer.start();
    return true;
}

void LatticeScrollbar::handleLongPressStart() {
    if (!m_pressPosition)
        return;
    m_dragged = controller();
    if (!m_dragged || !m_dragged->hasClients()) {
        m_dragged = nullptr;
        return;
    }
    m_fadeoutTimer.stop();
    fadeIn();
    const double along = m_lastHorizontal ? m_pressPosition->x() : m_pressPosition->y();
    m_startDragPosition = along;
    m_lastDragPosition = along;
    // Held: the thumb takes its dragging thickness and radius.
    m_thickness->stop();
    m_thickness->setStartValue(m_thicknessValue);
    m_thickness->setEndValue(1.0);
    m_thickness->setDuration(std::max(1, int(kThicknessMs * (1 - m_thicknessValue))));
    m_thickness->start();
}

void LatticeScrollbar::dragScrollbar(double delta) {
    if (!m_dragged)
        return;
    const double local = m_painter.getTrackToScroll(delta);
    m_dragged->setPixels(m_dragged->offset() + local);
}

bool LatticeScrollbar::moveEvent(QPointF position) {
    if (!m_pressPosition)
        return false;
    if (!m_dragged) {
        // Moved away before the press counted: no drag.
        if (QLineF(*m_pressPosition, position).length() > kTouchSlop) {
            m_pressTimer.stop();
            m_pressPosition.reset();
            return false;
        }
        return true;
    }
    const double along = m_lastHorizontal ? position.x() : position.y();
    dragScrollbar(along - *m_lastDragPosition);
    m_lastDragPosition = along;
    return true;
}

bool LatticeScrollbar::releaseEvent(QPointF) {
    if (!m_pressPosition)
        return false;
    m_pressTimer.stop();
    m_pressPosition.reset();
    if (m_dragged)
        handleDragScrollEnd();
    m_dragged = nullptr;
    return true;
}

void LatticeScrollbar::handleDragScrollEnd() {
    m_dragged = nullptr;
    startFadeoutTimer();
    m_thickness->stop();
    m_thickness->setStartValue(m_thicknessValue);
    m_thickness->setEndValue(0.0);
    m_thickness->setDuration(std::max(1, int(kThicknessMs * m_thicknessValue)));
    m_thickness->start();
    m_startDragPosition.reset();
    m_lastDragPosition.reset();
}

#include "moc_lattice_scrollbar.cpp"
