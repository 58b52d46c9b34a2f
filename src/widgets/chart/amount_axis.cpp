#include "widgets/chart/amount_axis.h"

#include <QCategoryAxis>
#include <QValueAxis>

QCategoryAxis *amountAxis(double min, double max, const std::function<QString(double)> &text) {
    QValueAxis steps;
    steps.setRange(min, max > min ? max : min + 1);
    steps.applyNiceNumbers();
    auto *axis = new QCategoryAxis();
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setStartValue(steps.min());
    const int ticks = qMax(2, steps.tickCount());
    for (int i = 0; i < ticks; ++i) {
        const double v = steps.min() + (steps.max() - steps.min()) * i / (ticks - 1);
        axis->append(text(v), v); // a label met twice (tiny steps) is kept once
    }
    axis->setRange(steps.min(), steps.max());
    return axis;
}
