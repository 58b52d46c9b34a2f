#pragma once
// A view of line charts whose x values are whole indexes: a soft shadow under every line (when
// a shadow colour is set) and, while the pointer touches the plot, the values of every line at
// the touched index above the highest of them, in the lines' colours on no background.
#include <QChartView>
#include <QColor>
#include <QStringList>
#include <functional>
#include <optional>

class QLineSeries;

class TrendChartView : public QChartView {
    Q_OBJECT
public:
    // How far below its line a shadow falls, and how far it spreads.
    static constexpr double kShadowOffset = 3;
    static constexpr int kShadowSpread = 4;

    explicit TrendChartView(QWidget *parent = nullptr);

    void setShadowColor(std::optional<QColor> colour);
    std::optional<QColor> shadowColor() const { return m_shadow; }
    // The text of a touched value; none: the number as it is.
    std::function<QString(double)> valueText;

    // The index touched, none while nothing is.
    std::optional<int> touchedIndex() const { return m_touched; }
    // What a press, a drag or the hovering pointer at a point of the view does.
    void touchAt(QPointF viewPos);
    void setTouchedIndex(std::optional<int> index);
    void clearTouch() { setTouchedIndex(std::nullopt); }
    // The values shown, one per line in the chart's order.
    QStringList tooltipTexts() const;
    // Where a point of a line lies in the view.
    QPointF viewPosition(QPointF value, QLineSeries *line) const;

Q_SIGNALS:
    void touchedChanged();

protected:
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawForeground(QPainter *painter, const QRectF &rect) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    struct Tip {
        QString text;
        QPointF at; // scene position of the touched point
        QColor colour;
    };
    QList<QLineSeries *> lines() const;
    int pointCount() const;
    QList<Tip> tips() const;

    std::optional<QColor> m_shadow;
    std::optional<int> m_touched;
};
