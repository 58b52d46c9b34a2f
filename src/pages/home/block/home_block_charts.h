#pragma once
// The dashboard blocks' charts behind the chart module's kit: each drawn from its block's
// model under the block, which gives the font and the width.
#include "widgets/chart/chart_kit.h"

namespace homeblock {
QWidget *stockRatioRing(QWidget *block, const dashboard::StockRatioModel &m);
QWidget *customerTrendBars(QWidget *block, const dashboard::CustTrendModel &m);
QWidget *performanceBars(QWidget *block, const dashboard::MyPerformanceModel &model, std::function<void(int)> tapped);
QWidget *saleTrendLines(QWidget *block, const dashboard::SaleTrendModel &model);
} // namespace homeblock
