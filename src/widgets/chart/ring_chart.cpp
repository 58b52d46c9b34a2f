#include "widgets/chart/ring_chart.h"

#include "util/level_palette.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <QPainterPath>
#include <QtMath>

RingChart::RingChart(RingChartParams params, QWidget *parent) : QWidget(parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("RingChart"));
    setMinimumSize(int(2 * (m_p.holeRadius + m_p.thickness)), int(2 * (m_p.holeRadius + m_p.thickness)));
}

void RingChart::setValues(QList<double> values) {
    m_p.values = std::move(values);
    update();
}

void RingChart::setCentreText(const QString &text, std::optional<QColor> colour) {
    m_p.centreText = text;
    m_p.centreColour = colour;
    update();
}

QSize RingChart::sizeHint() const {
    const int side = int(std::ceil(2 * (m_p.holeRadius + m_p.thickness))) + 4;
    return QSize(side, side);
}

QList<RingChart::Section> RingChart::sections() const {
    double sum = 0;
    int shown = 0;
    for (double v : m_p.values)
        if (v > 0) {
            sum += v;
            ++shown;
        }
    QList<Section> out;
    if (sum <= 0)
        return out;
    const double middle = m_p.holeRadius + m_p.thickness / 2;
    // One section alone is a closed ring; otherwise each gives up its share of the gaps.
    const double gapDegrees = shown > 1 && middle > 0 ? qRadiansToDegrees(m_p.gap / middle) : 0;
    const double free = std::max(0.0, 360.0 - gapDegrees * shown);
    double at = 90; // from 12 o'clock, clockwise
    for (qsizetype i = 0; i < m_p.values.size(); ++i) {
        const double v = m_p.values[i];
        if (v <= 0)
            continue;
        const double span = free * v / sum;
        out.append(Section{int(i), at - span, span, QColor::fromRgba(levelColour(i))});
        at -= span + gapDegrees;
    }
    return out;
}

void RingChart::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = rect().center() + QPointF(0.5, 0.5);
    const double outer = std::min({m_p.holeRadius + m_p.thickness, width() / 2.0, height() / 2.0});
    const double inner = std::max(0.0, outer - m_p.thickness);
    const QRectF outerBox(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer);
    const QRectF innerBox(centre.x() - inner, centre.y() - inner, 2 * inner, 2 * inner);
    for (const Section &s : sections()) {
        QPainterPath path;
        path.arcMoveTo(outerBox, s.start);
        path.arcTo(outerBox, s.start, s.span);
        path.arcTo(innerBox, s.start + s.span, -s.span);
        path.closeSubpath();
        p.fillPath(path, s.colour);
    }
    if (m_p.centreText.isEmpty())
        return;
    QFont f = font();
    f.setPixelSize(int(std::lround(m_p.centreSize)));
    f.setBold(true);
    p.setFont(f);
    p.setPen(m_p.centreColour.value_or(palette().color(QPalette::WindowText)));
    p.drawText(innerBox.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, m_p.centreText);
}

#include "moc_ring_chart.cpp"
