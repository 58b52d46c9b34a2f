#include "widgets/chart/trend_chart_view.h"

#include <QChart>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
// A press a little outside the plot still picks its nearest index.
constexpr double kTcvTouchSlack = 10;
constexpr double kTcvTipGap = 8;
} // namespace

TrendChartView::TrendChartView(QWidget *parent) : QChartView(new QChart(), parent) {
    setObjectName(QStringLiteral("trendChartView"));
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true); // on the desktop hovering is touching
    setFocusPolicy(Qt::StrongFocus);
    // The shadows are painted behind the chart's items, so they are redrawn whole.
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    chart()->setBackgroundVisible(false);
    setBackgroundBrush(palette().color(QPalette::Base));
}

void TrendChartView::setShadowColor(std::optional<QColor> colour) {
    m_shadow = colour;
    viewport()->update();
}

QList<QLineSeries *> TrendChartView::lines() const {
    QList<QLineSeries *> out;
    for (QAbstractSeries *s : chart()->series())
        if (auto *line = qobject_cast<QLineSeries *>(s); line && line->isVisible())
            out << line;
    return out;
}

int TrendChartView::pointCount() const {
    int n = 0;
    for (QLineSeries *line : lines())
        n = std::max(n, int(line->count()));
    return n;
}

QPointF TrendChartView::viewPosition(QPointF value, QLineSeries *line) const {
    return mapFromScene(chart()->mapToScene(chart()->mapToPosition(value, line)));
}

void TrendChartView::touchAt(QPointF viewPos) {
    const QList<QLineSeries *> ls = lines();
    if (ls.isEmpty()) {
        clearTouch();
        return;
    }
    const QPointF inChart = chart()->mapFromScene(mapToScene(viewPos.toPoint()));
    const QRectF plot = chart()->plotArea().adjusted(-kTcvTouchSlack, -kTcvTouchSlack, kTcvTouchSlack, kTcvTouchSlack);
    if (!plot.contains(inChart)) {
        clearTouch();
        return;
    }
    setTouchedIndex(int(std::lround(chart()->mapToValue(inChart, ls.first()).x())));
}

void TrendChartView::setTouchedIndex(std::optional<int> index) {
    const int n = pointCount();
    if (index && n > 0)
        index = std::clamp(*index, 0, n - 1);
    else
        index.reset();
    if (index == m_touched)
        return;
    m_touched = index;
    viewport()->update();
    Q_EMIT touchedChanged();
}

QList<TrendChartView::Tip> TrendChartView::tips() const {
    QList<Tip> out;
    if (!m_touched)
        return out;
    for (QLineSeries *line : lines()) {
        const QList<QPointF> points = line->points();
        const auto it = std::find_if(points.cbegin(), points.cend(),
                                     [this](const QPointF &p) { return std::lround(p.x()) == *m_touched; });
        if (it == points.cend())
            continue;
        Tip t;
        t.text = valueText ? valueText(it->y()) : QString::number(it->y());
        t.at = chart()->mapToScene(chart()->mapToPosition(*it, line));
        t.colour = line->pen().color();
        out << t;
    }
    return out;
}

QStringList TrendChartView::tooltipTexts() const {
    QStringList out;
    for (const Tip &t : tips())
        out << t.text;
    return out;
}

void TrendChartView::drawBackground(QPainter *painter, const QRectF &rect) {
    QChartView::drawBackground(painter, rect);
    if (!m_shadow)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    for (QLineSeries *line : lines()) {
        const QList<QPointF> points = line->points();
        if (points.size() < 2)
            continue;
        QPainterPath path;
        for (qsizetype i = 0; i < points.size(); ++i) {
            const QPointF at = chart()->mapToScene(chart()->mapToPosition(points[i], line)) + QPointF(0, kShadowOffset);
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        // A blur drawn as widening strokes, each fainter than the last.
        const double width = line->pen().widthF();
        for (int k = kShadowSpread; k >= 1; --k) {
            QColor c = *m_shadow;
            c.setAlphaF(c.alphaF() / kShadowSpread);
            QPen pen(c, width + 2.0 * k);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter->setPen(pen);
            painter->drawPath(path);
        }
    }
    painter->restore();
}

void TrendChartView::drawForeground(QPainter *painter, const QRectF &rect) {
    QChartView::drawForeground(painter, rect);
    const QList<Tip> shown = tips();
    if (shown.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF plot = chart()->mapRectToScene(chart()->plotArea());
    const double x = shown.first().at.x();
    painter->setPen(QPen(QColor(0xFFBDBDBD), 1));
    painter->drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    double top = plot.bottom();
    for (const Tip &t : shown) {
        painter->setPen(QPen(Qt::white, 1.5));
        painter->setBrush(t.colour);
        painter->drawEllipse(t.at, 4, 4);
        top = std::min(top, t.at.y());
    }
    // One line per value, above the highest point, kept inside the view.
    QFont f = font();
    f.setBold(true);
    painter->setFont(f);
    const QFontMetricsF fm(f);
    double widest = 0;
    for (const Tip &t : shown)
        widest = std::max(widest, fm.horizontalAdvance(t.text));
    const double height = fm.height() * shown.size();
    const QRectF scene = mapToScene(viewport()->rect()).boundingRect();
    double left = std::clamp(x - widest / 2, scene.left() + 2, std::max(scene.left() + 2, scene.right() - widest - 2));
    double y = top - kTcvTipGap - height;
    if (y < scene.top() + 2)
        y = top + kTcvTipGap; // no room above: below the point
    for (const Tip &t : shown) {
        painter->setPen(t.colour);
        painter->drawText(QRectF(left, y, widest, fm.height()), Qt::AlignHCenter | Qt::AlignVCenter, t.text);
        y += fm.height();
    }
    painter->restore();
}

void TrendChartView::mousePressEvent(QMouseEvent *e) {
    touchAt(e->position());
    QChartView::mousePressEvent(e);
}

void TrendChartView::mouseMoveEvent(QMouseEvent *e) {
    touchAt(e->position());
    QChartView::mouseMoveEvent(e);
}

void TrendChartView::leaveEvent(QEvent *e) {
    clearTouch();
    QChartView::leaveEvent(e);
}

void TrendChartView::keyPressEvent(QKeyEvent *e) {
    const int n = pointCount();
    if (n > 0 && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right) && e->modifiers() == Qt::NoModifier) {
        const int step = e->key() == Qt::Key_Right ? 1 : -1;
        setTouchedIndex(m_touched ? *m_touched + step : (step > 0 ? 0 : n - 1));
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_Escape && m_touched) {
        clearTouch();
        e->accept();
        return;
    }
    QChartView::keyPressEvent(e);
}

#include "moc_trend_chart_view.cpp"
