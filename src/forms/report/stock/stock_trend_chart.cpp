#include "forms/report/stock/stock_trend_chart.h"
#include "widgets/chart/chart_clear.h"

#include "util/firm_format.h"
#include "util/pub_function.h"
#include "util/time_utils.h"
#include "widgets/chart/amount_axis.h"
#include "widgets/widget_theme.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineSeries>
#include <QResizeEvent>

namespace {
constexpr unsigned kTrendAboveTop = 0xFF2EBDBD;
constexpr unsigned kTrendAboveBottom = 0xFF94D2F8;
constexpr unsigned kTrendBelowTop = 0xFFEEA300;
constexpr unsigned kTrendBelowBottom = 0xFFFBCE53;
constexpr unsigned kTrendBorder = 0xFFBBBBBB;
constexpr double kTrendFillOpacity = 0.3;

QBrush stockTrendGradient(unsigned top, unsigned bottom) {
    QLinearGradient g(0, 0, 0, 1);
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    QColor a = QColor::fromRgba(top), b = QColor::fromRgba(bottom);
    a.setAlphaF(kTrendFillOpacity);
    b.setAlphaF(kTrendFillOpacity);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return QBrush(g);
}

QLineSeries *stockTrendSeries(const QList<QPointF> &points) {
    auto *s = new QLineSeries();
    s->replace(points);
    return s;
}
} // namespace

StockTrendChart::StockTrendChart(QWidget *parent) : QChartView(new QChart(), parent) {
    setObjectName(QStringLiteral("stockTrendChart"));
    setFixedHeight(kHeight);
    setRenderHint(QPainter::Antialiasing);
    chart()->legend()->hide();
    chart()->setAnimationOptions(QChart::SeriesAnimations);
    chart()->setAnimationDuration(kAnimationMs);
    chart()->setMargins(QMargins(0, 4, 8, 0));
    chart()->setBackgroundVisible(false);
    m_tip = new QLabel(this);
    m_tip->setObjectName(QStringLiteral("stockTrendTip"));
    m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tip->setStyleSheet(QStringLiteral("background: transparent;"));
    m_tip->hide();
}

QString StockTrendChart::tipText(const QPointF &point) { return roundToTotal(point.y()); }

void StockTrendChart::resizeEvent(QResizeEvent *e) {
    QChartView::resizeEvent(e);
    placePlotArea();
}

void StockTrendChart::placePlotArea() {
    QChart *ch = chart();
    const QMargins m = ch->margins();
    const QList<QAbstractAxis *> bottom = ch->axes(Qt::Horizontal);
    const QFont labels = bottom.isEmpty() ? font() : bottom.first()->labelsFont();
    const qreal below = QFontMetricsF(labels).height() + 6;
    const QSizeF size = ch->size();
    ch->setPlotArea(QRectF(m.left() + kLeftAxisWidth, m.top(), qMax<qreal>(1, size.width() - m.left() - m.right() - kLeftAxisWidth),
                           qMax<qreal>(1, size.height() - m.top() - m.bottom() - below)));
}

void StockTrendChart::showChart(const TrendProjection::Chart &c, double reference, const QDate &today) {
    QChart *ch = chart();
    clearChart(ch);
    m_line = nullptr;
    m_above = nullptr;
    m_below = nullptr;
    m_tip->hide();
    if (c.points.isEmpty())
        return;

    const QList<QPointF> line = TrendProjection::withCrossings(c.points, reference);
    QList<QPointF> ref;
    for (const QPointF &p : line)
        ref.append(QPointF(p.x(), reference));
    m_above = new QAreaSeries(stockTrendSeries(TrendProjection::clampedAbove(line, reference)), stockTrendSeries(ref));
    m_above->setBrush(stockTrendGradient(kTrendAboveTop, kTrendAboveBottom));
    m_above->setPen(Qt::NoPen);
    m_below = new QAreaSeries(stockTrendSeries(ref), stockTrendSeries(TrendProjection::clampedBelow(line, reference)));
    m_below->setBrush(stockTrendGradient(kTrendBelowTop, kTrendBelowBottom));
    m_below->setPen(Qt::NoPen);
    // The edges go with their areas.
    for (QAreaSeries *area : {m_above, m_below})
        for (QLineSeries *edge : {area->upperSeries(), area->lowerSeries()})
            if (edge)
                edge->setParent(area);
    // A soft shadow under the line: the same line, wide and faint.
    auto *shadow = stockTrendSeries(c.points);
    QColor shade = WidgetTheme::primary();
    shade.setAlphaF(0.15);
    shadow->setPen(QPen(shade, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    m_line = stockTrendSeries(c.points);
    m_line->setPen(QPen(WidgetTheme::primary(), 2));
    m_line->setPointsVisible(false);
    connect(m_line, &QLineSeries::hovered, this, [this](const QPointF &point, bool state) {
        if (!state) {
            m_tip->hide();
            return;
        }
        // The nearest day of the line.
        const int i = qRound(point.x());
        const auto pts = m_line ? m_line->points() : QList<QPointF>();
        if (i < 0 || i >= pts.size())
            return;
        m_tip->setText(tipText(pts[i]));
        m_tip->adjustSize();
        const QPoint at = chart()->mapToPosition(pts[i], m_line).toPoint();
        m_tip->move(at + QPoint(6, -m_tip->height() - 4));
        m_tip->show();
    });
    for (QAbstractSeries *s : std::initializer_list<QAbstractSeries *>{m_above, m_below, shadow, m_line})
        ch->addSeries(s);

    auto *x = new QCategoryAxis();
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int i = 0; i < c.points.size(); ++i)
        x->append(formatDate(QDateTime(today.addDays(i), QTime(0, 0)), QStringLiteral("MM-dd")), i);
    x->setRange(0, qMax(1.0, double(c.points.size() - 1)));
    const double top = c.maxY > c.minY ? c.maxY : c.minY + 1;
    QCategoryAxis *y = amountAxis(c.minY, top, [](double v) { return roundToTotal(v); });
    for (QAbstractAxis *axis : std::initializer_list<QAbstractAxis *>{x, y}) {
        axis->setLinePen(QPen(QColor::fromRgba(kTrendBorder), 1));
        axis->setGridLineVisible(true);
    }
    ch->addAxis(x, Qt::AlignBottom);
    ch->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries *s : ch->series()) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    placePlotArea();
}

#include "moc_stock_trend_chart.cpp"
