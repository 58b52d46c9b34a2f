#include "widgets/chart/chart_clear.h"

#include <QAbstractAxis>
#include <QChart>

void clearChart(QChart *chart) {
    chart->removeAllSeries();
    for (QAbstractAxis *axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}
