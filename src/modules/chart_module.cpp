// The charts, a module of their own: Qt Charts is loaded when the first trend screen or
// dashboard chart is shown, not at each start. The trend screens live here whole.
#include "widgets/chart/chart_kit.h"

#include "forms/report/customer/customer_trend_form.h"
#include "forms/report/finance/sale_trend_form.h"
#include "forms/report/stock/stock_trend_form.h"
#include "pages/home/block/home_block_charts.h"
#include "pages/report/customer/customer_trend_page.h"
#include "pages/report/sale_trend/sale_trend_page.h"
#include "util/route_names.h"

#include <type_traits>

namespace {
class QtChartKit : public ChartKit {
public:
    QWidget *screen(const QString &route) override {
        if (route == route::CustomerTrendPage.text())
            return new CustomerTrendPage();
        if (route == route::CustomerTrendForm.text())
            return new CustomerTrendForm();
        if (route == route::SaleTrendPage.text())
            return new SaleTrendPage();
        if (route == route::SaleTrendForm.text())
            return new SaleTrendForm();
        if (route == route::StockTrendForm.text())
            return new StockTrendForm();
        return nullptr;
    }
    QWidget *stockRatioRing(QWidget *block, const dashboard::StockRatioModel &model) override {
        return homeblock::stockRatioRing(block, model);
    }
    QWidget *customerTrendBars(QWidget *block, const dashboard::CustTrendModel &model) override {
        return homeblock::customerTrendBars(block, model);
    }
    QWidget *performanceBars(QWidget *block, const dashboard::MyPerformanceModel &model,
                             std::function<void(int)> tapped) override {
        return homeblock::performanceBars(block, model, std::move(tapped));
    }
    QWidget *saleTrendLines(QWidget *block, const dashboard::SaleTrendModel &model) override {
        return homeblock::saleTrendLines(block, model);
    }
};
} // namespace

extern "C" Q_DECL_EXPORT ChartKit *erpChartKit() {
    static QtChartKit kit;
    return &kit;
}
static_assert(std::is_same_v<decltype(&erpChartKit), ChartModule::Get>);
