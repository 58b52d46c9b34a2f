#pragma once
// Box geometry and decoration shared by the layout helper, cards and buttons.
#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointF>
#include <QRectF>
#include <optional>

class QPainter;
class QPainterPath;
class QImage;
class QWidget;

struct EdgeInsets {
    double left = 0, top = 0, right = 0, bottom = 0;
    static EdgeInsets all(double v) { return {v, v, v, v}; }
    static EdgeInsets symmetric(double horizontal, double vertical) { return {horizontal, vertical, horizontal, vertical}; }
    static EdgeInsets only(double l, double t, double r, double b) { return {l, t, r, b}; }
    EdgeInsets operator+(const EdgeInsets &o) const { return {left + o.left, top + o.top, right + o.right, bottom + o.bottom}; }
    QMargins margins() const;
    QRectF deflate(const QRectF &r) const { return r.adjusted(left, top, -right, -bottom); }
    double horizontal() const { return left + right; }
    double vertical() const { return top + bottom; }
    bool operator==(const EdgeInsets &) const = default;
};

struct BorderRadius {
    double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
    static BorderRadius circular(double r) { return {r, r, r, r}; }
    bool isZero() const { return topLeft <= 0 && topRight <= 0 && bottomRight <= 0 && bottomLeft <= 0; }
    bool operator==(const BorderRadius &) const = default;
};

struct BorderSide {
    QColor color = Qt::black;
    double width = 1;
    bool operator==(const BorderSide &) const = default;
};

struct Border {
    std::optional<BorderSide> top, right, bottom, left;
    static Border all(const QColor &c, double w = 1) { return {BorderSide{c, w}, BorderSide{c, w}, BorderSide{c, w}, BorderSide{c, w}}; }
    EdgeInsets widths() const;
    bool uniform() const;
};

struct BoxShadow {
    QColor color = QColor(0, 0, 0, 0x42);
    QPointF offset;
    double blurRadius = 0;
    double spreadRadius = 0;
};

struct BoxDecoration {
    std::optional<QColor> color;
    std::optional<Border> border;
    std::optional<BorderRadius> borderRadius;
    QList<BoxShadow> boxShadow;
    bool isEmpty() const { return !color && !border && boxShadow.isEmpty(); }
};

// The rounded rectangle of `r` with the corners of `radius` (scaled down where they do not fit).
QPainterPath roundedRectPath(const QRectF &r, const BorderRadius &radius);
// Paints shadows, fill and border of a box into `rect`.
void paintDecoration(QPainter &p, const QRectF &rect, const BoxDecoration &d);
// The same, antialiased, onto a widget from its paint event.
void paintBox(QWidget *w, const QRectF &rect, const BoxDecoration &d);
// The blurred shadow of a path, drawn offset under where the path will be painted.
void paintPathShadow(QPainter &p, const QPainterPath &path, const QColor &color, double blurRadius, QPointF offset);
// Gaussian-like blur of an ARGB32 premultiplied image (three box passes), in place.
void blurImage(QImage &img, double sigma);
// The blur sigma that belongs to a shadow's blur radius.
inline double blurSigma(double blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0; }
