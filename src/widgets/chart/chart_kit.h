#pragma once
// The seam of the charts: Qt Charts lives in the module "chart", with the trend screens (each
// drawn around its chart) and the dashboard blocks' charts. A screen or block loads it when its
// first chart is shown, not at start (see util/loaded_module.h).
#include <QString>
#include <functional>

class QWidget;
namespace dashboard {
class CustTrendModel;
class MyPerformanceModel;
class SaleTrendModel;
class StockRatioModel;
} // namespace dashboard

class ChartKit {
public:
    virtual ~ChartKit() = default;
    // The screen of a trend route (the customer and sales trends, the stock trend); null for
    // another route.
    virtual QWidget *screen(const QString &route) = 0;
    // The dashboard blocks' charts, drawn from the block's model under the block.
    virtual QWidget *stockRatioRing(QWidget *block, const dashboard::StockRatioModel &model) = 0;
    virtual QWidget *customerTrendBars(QWidget *block, const dashboard::CustTrendModel &model) = 0;
    // tapped: the index of a bar tapped.
    virtual QWidget *performanceBars(QWidget *block, const dashboard::MyPerformanceModel &model,
                                     std::function<void(int)> tapped) = 0;
    virtual QWidget *saleTrendLines(QWidget *block, const dashboard::SaleTrendModel &model) = 0;
};

namespace ChartModule {
inline constexpr const char *kModule = "chart";
inline constexpr const char *kKit = "erpChartKit";
// The module's kit, which lives as long as the process.
using Get = ChartKit *(*)();
// The named module's kit, loaded with the first call; null when the module is missing.
ChartKit *kit(const char *module = kModule);
// The screen of a trend route; without the module, a page that says so.
QWidget *screen(const QString &route, const char *module = kModule);
// What a chart the module cannot draw leaves in its place: the reason.
QWidget *missingChart(QWidget *parent);
} // namespace ChartModule
