#pragma once
// A loading indicator: five rounded bars that rise and shrink one after another.
#include <QColor>
#include <QWidget>

class QVariantAnimation;

// What one bar shows at a time of the cycle (0..1).
struct DotLayer {
    bool visible = false;
    double height = 0;
    double offsetY = 0; // negative: lifted
};

struct DotState {
    DotLayer rising;
    DotLayer returning;
};

class StaggeredDotsWave : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCycleMs = 1600;
    static constexpr double kBarWidth = 6.5;
    explicit StaggeredDotsWave(double size = 50, QColor color = QColor::fromRgba(0xFFFBCE53), QWidget *parent = nullptr);
    ~StaggeredDotsWave() override;
    // Bar i (0..4) at the time t of the cycle.
    static DotState dot(int i, double t);
    // The x of bar i's left edge in a box of `width`.
    static double barLeft(int i, double width);
    double time() const;
    void setTime(double t); // stops the animation at t (tests)
    QVariantAnimation *controller() const { return m_anim; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double m_size;
    QColor m_color;
    QVariantAnimation *m_anim;
};
