#include "widgets/loading_animation_widget/staggered_dots_wave.h"

#include "widgets/common_widget/box_decoration.h"

#include <QPainterPath>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>

namespace {
// 0 before the interval, 1 after it, linear inside.
double interval(double t, double begin, double end) {
    if (t <= begin)
        return 0;
    if (t >= end)
        return 1;
    return (t - begin) / (end - begin);
}

double dotsLerp(double a, double b, double f) { return a + (b - a) * f; }
} // namespace

DotState StaggeredDotsWave::dot(int i, double t) {
    const double step = 0.09 * i;
    const double riseBegin = 0.18 + step, riseEnd = riseBegin + 0.10;
    const double returnBegin = 0.47 + step, returnEnd = returnBegin + 0.10;
    const double growBegin = 0.00 + step, growEnd = growBegin + 0.10;
    const double shrinkBegin = 0.28 + step, shrinkEnd = shrinkBegin + 0.10;
    const double maxHeight = i % 2 == 0 ? 20 : 35;
    const double lift = -10;
    DotState s;
    s.rising.visible = t <= riseEnd;
    s.rising.height = dotsLerp(kBarWidth, maxHeight, interval(t, growBegin, growEnd));
    s.rising.offsetY = dotsLerp(0, lift, interval(t, riseBegin, riseEnd));
    s.returning.visible = t >= riseEnd;
    s.returning.height = dotsLerp(maxHeight, kBarWidth, interval(t, shrinkBegin, shrinkEnd));
    s.returning.offsetY = dotsLerp(lift, 0, interval(t, returnBegin, returnEnd));
    return s;
}

double StaggeredDotsWave::barLeft(int i, double width) {
    // Spaced evenly with the free space between them, first and last at the edges.
    return i * (width - 5 * kBarWidth) / 4.0 + i * kBarWidth;
}

StaggeredDotsWave::StaggeredDotsWave(double size, QColor color, QWidget *parent)
    : QWidget(parent), m_size(size), m_color(color), m_anim(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("StaggeredDotsWave"));
    setFixedSize(sizeHint());
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(kCycleMs);
    m_anim->setLoopCount(-1);
    connect(m_anim, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    m_anim->start();
}

StaggeredDotsWave::~StaggeredDotsWave() { m_anim->stop(); }

QSize StaggeredDotsWave::sizeHint() const { return QSize(qRound(m_size), qRound(m_size)); }

double StaggeredDotsWave::time() const { return m_anim->currentValue().toDouble(); }

void StaggeredDotsWave::setTime(double t) {
    m_anim->stop();
    m_anim->setCurrentTime(int(std::clamp(t, 0.0, 1.0) * kCycleMs));
    update();
}

void StaggeredDotsWave::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = time();
    const double cy = height() / 2.0;
    for (int i = 0; i < 5; ++i) {
        const DotState s = dot(i, t);
        const double x = barLeft(i, width());
        for (const DotLayer &l : {s.rising, s.returning}) {
            if (!l.visible)
                continue;
            const QRectF r(x, cy - l.height / 2 + l.offsetY, kBarWidth, l.height);
            p.fillPath(roundedRectPath(r, BorderRadius::circular(50)), m_color);
        }
    }
}

#include "moc_staggered_dots_wave.cpp"
