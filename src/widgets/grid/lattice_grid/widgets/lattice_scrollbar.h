#pragma once
// The grid body's own scroll bar: one thumb for whichever axis of the body scrolled last,
// fading in while scrolling and out 5 s after (unless always shown), grabbed by a 100 ms
// press and dragged, thicker while held. The grid paints it over its body rows and hands it
// the pointer events there; the painter's geometry is a plain value, tested on its own.
#include <QColor>
#include <QEasingCurve>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <algorithm>
#include <optional>

class QPainter;
class QVariantAnimation;
class LinkedScrollController;

enum class LatticeAxisDirection { up, down, left, right };

// What a scroll view reports: its offset, range and viewport along one axis.
struct LatticeScrollMetrics {
    double pixels = 0;
    double minScrollExtent = 0;
    double maxScrollExtent = 0;
    double viewportDimension = 0;
    double extentBefore() const { return std::max(0.0, pixels - minScrollExtent); }
    double extentAfter() const { return std::max(0.0, maxScrollExtent - pixels); }
    // The part of the viewport that content covers (less when over-scrolled).
    double extentInside() const;
    bool operator==(const LatticeScrollMetrics &) const = default;
};

// The painter's state and geometry.
struct LatticeScrollbarPainter {
    QColor color = QColor(0, 0, 0, 0x59);
    Qt::LayoutDirection textDirection = Qt::LeftToRight;
    double thickness = 6;
    double radius = 3;
    double opacity = 0; // the fade: 0 invisible, 1 fully shown
    double mainAxisMargin = 3;
    double crossAxisMargin = 3;
    double minLength = 36;
    double minOverscrollLength = 8;
    QMarginsF padding;
    std::optional<LatticeScrollMetrics> lastMetrics;
    std::optional<LatticeAxisDirection> lastAxisDirection;
    // Computed at each paint.
    double thumbOffset = 0;
    std::optional<QRectF> thumbRect;
    std::optional<QRectF> trackRect;

    static bool isVertical(LatticeAxisDirection d) {
        return d == LatticeAxisDirection::up || d == LatticeAxisDirection::down;
    }
    static bool isReversed(LatticeAxisDirection d) {
        return d == LatticeAxisDirection::up || d == LatticeAxisDirection::left;
    }
    bool vertical() const { return lastAxisDirection && isVertical(*lastAxisDirection); }
    double mainAxisPadding() const;
    double trackExtent() const;
    double totalContentExtent() const;
    double beforeExtent() const;
    double afterExtent() const;
    double thumbExtent() const;
    double getScrollToTrack(const LatticeScrollMetrics &m, double thumb) const;
    // A movement along the track as a scroll distance.
    double getTrackToScroll(double thumbOffsetLocal) const;
    // Computes the rectangles for a painted area of that size (nothing drawable: unset).
    void layout(QSizeF size);
    void paint(QPainter &p, QSizeF size);
    // Whether a press there may grab the thumb (touch: within 48 x 48 around its centre).
    bool hitTestOnlyThumbInteractive(QPointF position, bool touch) const;
    // Whether the track contains the position; none before the first paint.
    std::optional<bool> hitTest(QPointF position) const;
};

class LatticeScrollbar : public QObject {
    Q_OBJECT
public:
    struct Settings {
        bool isAlwaysShown = false;
        double thickness = 6;
        double thicknessWhileDragging = 8;
        double radius = 3;
        double radiusWhileDragging = 4;
    };
    LatticeScrollbar(LinkedScrollController *horizontal, LinkedScrollController *vertical, Settings settings,
                     QObject *parent = nullptr);
    ~LatticeScrollbar() override;

    void setControllers(LinkedScrollController *horizontal, LinkedScrollController *vertical);
    // A rebuilt grid's settings: thickness and radius now; a change of always-shown fades.
    void setSettings(Settings settings);
    const Settings &settings() const { return m_settings; }
    void setDark(bool dark);
    void setTextDirection(Qt::LayoutDirection d) { m_painter.textDirection = d; }

    // The views' scroll reports; the end of a scroll starts the fade-out timer.
    void handleScrollUpdate(LatticeAxisDirection axis, const LatticeScrollMetrics &metrics);
    void handleScrollEnd();

    void paint(QPainter &p, QSizeF size);
    // Pointer events in the painted area's coordinates; true when the bar took the event.
    bool pressEvent(QPointF position, bool touch = false);
    bool moveEvent(QPointF position);
    bool releaseEvent(QPointF position);
    bool isHeld() const { return m_dragged != nullptr; }

    const LatticeScrollbarPainter &painter() const { return m_painter; }
    double currentThickness() const;
    double currentRadius() const;
    bool fadeOutPending() const { return m_fadeoutTimer.isActive(); }

    static constexpr int kFadeMs = 250;
    static constexpr int kThicknessMs = 100;
    static constexpr int kPressMs = 100;
    static constexpr int kFadeoutDelayMs = 5000;

Q_SIGNALS:
    void repaint();

private:
    void fadeIn();
    void fadeOut();
    void startFadeoutTimer();
    void callFadeoutTimer();
    void triggerScrollbar();
    void updateThickness();
    void handleLongPressStart();
    void dragScrollbar(double delta);
    void handleDragScrollEnd();
    LinkedScrollController *controller() const;

    LinkedScrollController *m_horizontal;
    LinkedScrollController *m_vertical;
    Settings m_settings;
    LatticeScrollbarPainter m_painter;
    std::optional<LatticeScrollMetrics> m_verticalMetrics;
    std::optional<LatticeScrollMetrics> m_horizontalMetrics;
    QVariantAnimation *m_fade;
    QVariantAnimation *m_thickness;
    double m_fadeValue = 0;
    double m_thicknessValue = 0;
    QTimer m_fadeoutTimer;
    QTimer m_pressTimer;
    std::optional<double> m_startDragPosition;
    std::optional<double> m_lastDragPosition;
    std::optional<QPointF> m_pressPosition;
    LinkedScrollController *m_dragged = nullptr;
    bool m_lastHorizontal = false;
};
