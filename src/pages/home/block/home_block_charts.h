#pragma once
// The dashboard blocks' charts, in the chart module (widgets/chart/chart_kit.h): each drawn
// from its block's model under the block, which gives the font and the width.
#include <QString>
#include <functional>

class QWidget;
namespace dashboard {
class CustTrendModel;
class MyPerformanceModel;
class SaleTrendModel;
class StockRatioModel;
} // namespace dashboard

namespace homeblock {
QWidget *stockRatioRing(QWidget *block, const dashboard::StockRatioModel &m);
QWidget *customerTrendBars(QWidget *block, const dashboard::CustTrendModel &m);
QWidget *performanceBars(QWidget *block, const dashboard::MyPerformanceModel &model, std::function<void(int)> tapped);
QWidget *saleTrendLines(QWidget *block, const dashboard::SaleTrendModel &model);
} // namespace homeblock
