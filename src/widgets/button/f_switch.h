#pragma once
// The application's on/off switch, drawn by itself: a pill-shaped track 40 wide with a round
// thumb that follows taps and horizontal drags; and the settings row with a label and a switch.
#include "widgets/common_widget/box_decoration.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QVariantAnimation;

struct FSwitchParams {
    std::function<void(bool)> onChanged;
    bool value = false;
    double size = 20; // height of the track
    Qt::Alignment alignment = Qt::AlignCenter;
    std::optional<QColor> color;       // off track; none: 0xFFCCCCCC
    std::optional<QColor> openColor;   // on track; none: 0xFFFFC900
    std::optional<QColor> sliderColor; // thumb; none: white
    bool takesFocus = false;           // in Tab order; Space toggles it
};

class FSwitch : public QWidget {
    Q_OBJECT
public:
    static constexpr double kWidth = 40;
    static constexpr double kDragWidening = 10;
    static constexpr int kColorMs = 350;
    static constexpr int kThumbMs = 200;

    explicit FSwitch(FSwitchParams params, QWidget *parent = nullptr);
    // The owner rebuilds the switch with its value (which wins over a local change).
    void setValue(bool value);
    bool value() const { return m_p.value; }
    const FSwitchParams &params() const { return m_p; }

    // Geometry of a track height: thumb diameter, inset and travel.
    static double diameter(double h) { return h * 271.0 / 300.0; }
    static double inset(double h) { return h / 18.0; }
    static double travel(double h) { return kWidth - 2 * inset(h) - diameter(h); }
    // How far a drag may move the widened thumb, and where a released drag turns on.
    static double dragLimit(double h);
    static double releaseThreshold(double h) { return dragLimit(h) / 2; }

    double fixOffset() const { return m_fixOffset; }
    bool dragging() const { return m_dragging; }
    QRectF trackRect() const;
    QRectF thumbRect() const; // where the thumb is drawn now (animated)
    QColor trackColor() const; // the colour the track is heading to

    // The gesture steps (the mouse handlers call these).
    void tap();
    void dragStart();
    void dragUpdate(double dx);
    void dragEnd();
    void dragCancel();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    void animateTo();
    FSwitchParams m_p;
    double m_fixOffset = 0;
    bool m_dragging = false;
    bool m_pressed = false;
    QPointF m_pressPos;
    double m_lastX = 0;
    // What is drawn, animated towards the state.
    double m_shownOffset = 0;
    double m_shownWidth = 0;
    QColor m_shownColor;
    QVariantAnimation *m_thumbAnim = nullptr;
    QVariantAnimation *m_colorAnim = nullptr;
};

struct ItemSwitchParams {
    QWidget *label = nullptr;
    double labelWidth = 200;
    bool value = false;
    EdgeInsets padding;
    double size = 20;
    std::function<void(bool)> onChanged;
    std::optional<QColor> onColor; // none: RGB.primary in the dark theme, 0xFFFBCE53 otherwise
    bool takesFocus = false;       // the switch in Tab order; Space toggles it
};

// A settings row: the label at the left, the switch at the right.
class ItemSwitch : public QWidget {
    Q_OBJECT
public:
    explicit ItemSwitch(ItemSwitchParams params, QWidget *parent = nullptr);
    FSwitch *fswitch() const { return m_switch; }
    // The on colour of settings switches in the current theme.
    static QColor defaultOnColor();

private:
    FSwitch *m_switch = nullptr;
};
