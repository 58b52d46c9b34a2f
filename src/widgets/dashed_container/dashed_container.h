#pragma once
// A dashed outline around a child: a rectangle with sharp or rounded corners, or a pill.
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QWidget>

enum class BoxShape { rectangle, circle };

// An endless cycle of lengths; `next` returns the value at the position and moves on.
class CircularIntervalList {
public:
    explicit CircularIntervalList(QList<double> values) : m_values(std::move(values)) {}
    double next();

private:
    QList<double> m_values;
    int m_index = 0;
};

// The dashes of `source`: along each contour, alternately drawn and skipped pieces of the
// cycle's lengths, starting with a drawn one (the cycle carries over between contours).
QPainterPath dashPath(const QPainterPath &source, CircularIntervalList &dashArray);

struct DashedContainerParams {
    QColor dashColor = QColor::fromRgba(0xFFA5A5A5);
    double strokeWidth = 1;
    double gapLength = 3;
    double dashLength = 3;
    double radius = 6;
    BoxShape boxShape = BoxShape::rectangle;
};

// Paints the outline of a size, as the container does behind its child.
class DashPathPainter {
public:
    explicit DashPathPainter(DashedContainerParams p) : m_p(std::move(p)) {}
    QPainterPath outline(QSizeF size) const;
    QPainterPath dashes(QSizeF size) const;
    void paint(QPainter &painter, QSizeF size) const;

private:
    DashedContainerParams m_p;
};

class DashedContainer : public QWidget {
    Q_OBJECT
public:
    DashedContainer(QWidget *child, DashedContainerParams params = {}, QWidget *parent = nullptr);
    const DashedContainerParams &params() const { return m_p; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    DashedContainerParams m_p;
};
