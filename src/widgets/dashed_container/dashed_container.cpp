#include "widgets/dashed_container/dashed_container.h"

#include "widgets/common_widget/box_decoration.h"

#include <QBoxLayout>
#include <QPainter>
#include <cmath>

double CircularIntervalList::next() {
    if (m_values.isEmpty())
        return 0;
    if (m_index >= m_values.size())
        m_index = 0;
    return m_values[m_index++];
}

namespace {
// The piece of a polyline from distance `from` to `to` (clamped to its end).
QPolygonF piece(const QPolygonF &line, const QList<double> &cumulative, double from, double to) {
    QPolygonF out;
    auto pointAt = [&](double d) {
        for (int i = 1; i < line.size(); ++i) {
            if (cumulative[i] >= d) {
                const double seg = cumulative[i] - cumulative[i - 1];
                const double t = seg > 0 ? (d - cumulative[i - 1]) / seg : 0;
                return line[i - 1] + (line[i] - line[i - 1]) * t;
            }
        }
        return line.last();
    };
    out << pointAt(from);
    for (int i = 1; i < line.size(); ++i)
        if (cumulative[i] > from && cumulative[i] < to)
            out << line[i];
    out << pointAt(std::min(to, cumulative.last()));
    return out;
}
} // namespace

QPainterPath dashPath(const QPainterPath &source, CircularIntervalList &dashArray) {
    QPainterPath result;
    for (const QPolygonF &contour : source.toSubpathPolygons()) {
        if (contour.size() < 2)
            continue;
        QList<double> cumulative{0};
        for (int i = 1; i < contour.size(); ++i)
            cumulative << cumulative.last() + std::hypot(contour[i].x() - contour[i - 1].x(), contour[i].y() - contour[i - 1].y());
        const double length = cumulative.last();
        double d = 0;
        bool draw = true;
        while (d < length) {
            const double len = dashArray.next();
            if (len <= 0 && !draw)
                break; // a cycle of zeros would never end
            if (draw)
                result.addPolygon(piece(contour, cumulative, d, d + len));
            d += len;
            draw = !draw;
        }
    }
    return result;
}

QPainterPath DashPathPainter::outline(QSizeF size) const {
    const QRectF r(QPointF(0, 0), size);
    QPainterPath path;
    if (m_p.boxShape == BoxShape::circle)
        return roundedRectPath(r, BorderRadius::circular(size.width() / 2));
    if (m_p.radius <= 0) {
        path.addRect(r);
        return path;
    }
    return roundedRectPath(r, BorderRadius::circular(m_p.radius));
}

QPainterPath DashPathPainter::dashes(QSizeF size) const {
    // Made anew for every paint: nothing is kept between frames.
    CircularIntervalList cycle({m_p.dashLength, m_p.gapLength});
    return dashPath(outline(size), cycle);
}

void DashPathPainter::paint(QPainter &painter, QSizeF size) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_p.dashColor, m_p.strokeWidth, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    // The outline runs half a stroke inside the box, so the widget's edge never cuts it.
    const double inset = m_p.strokeWidth / 2;
    painter.translate(inset, inset);
    painter.drawPath(dashes(size - QSizeF(2 * inset, 2 * inset)));
    painter.restore();
}

DashedContainer::DashedContainer(QWidget *child, DashedContainerParams params, QWidget *parent)
    : QWidget(parent), m_p(std::move(params)) {
    setObjectName(QStringLiteral("DashedContainer"));
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    if (child)
        lay->addWidget(child);
}

void DashedContainer::paintEvent(QPaintEvent *) {
    // Painted before the children, so the outline lies behind the child.
    QPainter p(this);
    DashPathPainter(m_p).paint(p, QSizeF(size()));
}

#include "moc_dashed_container.cpp"
