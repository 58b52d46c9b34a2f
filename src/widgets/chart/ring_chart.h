#pragma once
// A ring of sections, one per value, in the chart palette (section i takes colour i mod 10),
// with a hole that may hold a centre text. Used by the customer trend and staff screens.
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

struct RingChartParams {
    QList<double> values;
    double thickness = 10;
    double holeRadius = 45;
    double gap = 3; // space between sections, along the ring
    QString centreText;
    std::optional<QColor> centreColour;
    double centreSize = 13;
};

class RingChart : public QWidget {
    Q_OBJECT
public:
    explicit RingChart(RingChartParams params = {}, QWidget *parent = nullptr);
    const RingChartParams &params() const { return m_p; }
    void setValues(QList<double> values);
    void setCentreText(const QString &text, std::optional<QColor> colour = std::nullopt);
    // Start and span in degrees (counter-clockwise from 3 o'clock) of each drawn section;
    // sections of value 0 or below are left out. Empty when nothing adds up above 0.
    struct Section {
        int index = 0;
        double start = 0;
        double span = 0;
        QColor colour;
    };
    QList<Section> sections() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    RingChartParams m_p;
};
