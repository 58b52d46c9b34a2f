#pragma once
// The projection of one goods as a line over its days, the area between the line and a
// reference value filled in one gradient above it and another below, the days as "MM-dd"
// along the bottom and the value of a touched point in a tooltip.
#include "model/report/stock_trend_projection.h"

#include <QChartView>
#include <QDate>

class QAreaSeries;
class QLabel;
class QLineSeries;

class StockTrendChart : public QChartView {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 150;
    static constexpr int kHeight = 200;
    static constexpr int kLeftAxisWidth = 60; // the value labels' room, whatever their length

    explicit StockTrendChart(QWidget *parent = nullptr);

    // Draws the chart against the reference value; an empty chart clears the view.
    void showChart(const TrendProjection::Chart &chart, double reference, const QDate &today);
    QLineSeries *line() const { return m_line; }
    QAreaSeries *above() const { return m_above; }
    QAreaSeries *below() const { return m_below; }
    QLabel *tip() const { return m_tip; }
    // The tooltip's text for a touched point.
    static QString tipText(const QPointF &point);

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    // The plot area right of the value labels' fixed room.
    void placePlotArea();

    QLineSeries *m_line = nullptr;
    QAreaSeries *m_above = nullptr;
    QAreaSeries *m_below = nullptr;
    QLabel *m_tip = nullptr;
};
