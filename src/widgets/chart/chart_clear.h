#pragma once
// Emptying a chart before it is drawn again.
class QChart;

// Takes every series and every axis off the chart; the removed axes are no longer the chart's,
// so they are freed here.
void clearChart(QChart *chart);
