// The stock trend form's work on a change of N and on a row change (run by hand). Prints:
// - the rebuild of 30 goods (one page) with 6 order dates each from the kept records, for 10
//   and 40 days: median ms and their ratio. Target: 40 / 10 days <= 4x.
// - the chart of one row redrawn and painted offscreen for 40 days: median ms.
#include "bench_verdict.h"
#include "forms/report/stock/stock_trend_chart.h"
#include "model/report/stock_trend_projection.h"
#include "util/time_utils.h"

#include <QApplication>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
QList<StockTrendData> trendBenchRecords(const QDate &today) {
    QList<StockTrendData> records;
    for (int i = 0; i < 30; ++i) {
        StockTrendData r;
        r.id = i + 1;
        r.code = QStringLiteral("T%1").arg(i);
        r.name = QStringLiteral("货品%1").arg(i);
        r.stockQty = 500 + i;
        r.avgSale = 12.5;
        r.lowerLimit = 50;
        r.upperLimit = 600;
        for (int d = 0; d < 6; ++d) {
            StockTrendDataOrderList o;
            o.date = today.addDays(d * 6 + i % 5).toString(QStringLiteral("yyyy-MM-dd"));
            o.qty = 40;
            r.orderList << o;
        }
        records << r;
    }
    return records;
}

template <class F> double trendBenchMedianMs(F &&run) {
    std::vector<double> t;
    for (int r = 0; r < 31; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDate today = TimeUtils::now().date();
    const QList<StockTrendData> records = trendBenchRecords(today);
    size_t sink = 0;
    const auto rebuild = [&](int days) {
        return trendBenchMedianMs([&] {
            for (const StockTrendData &r : records)
                sink += TrendProjection::rowData(r, days, today).size();
        });
    };
    const double ten = rebuild(10);
    const double forty = rebuild(40);
    std::printf("trend rebuild, 30 rows: 10 days %.3f ms, 40 days %.3f ms, ratio %.2f (target <= 4)\n", ten, forty,
                ten > 0 ? forty / ten : 0.0);

    StockTrendChart chart;
    chart.resize(1200, StockTrendChart::kHeight);
    chart.show();
    int row = 0;
    const double redraw = trendBenchMedianMs([&] {
        const auto map = TrendProjection::rowData(records[row++ % records.size()], 40, today);
        const TrendProjection::Chart c = TrendProjection::chartOf(map, 40);
        chart.showChart(c, TrendProjection::referenceValue(c, 1), today);
        QPixmap pixmap(chart.size());
        chart.QWidget::render(&pixmap); // the widget as shown, not the scene
    });
    std::printf("trend chart redraw on a row change, 40 days, offscreen: %.3f ms\n", redraw);
    BenchVerdict verdict;
    verdict.within("trend rebuild ratio", BenchVerdict::ratio(forty, ten), 4);
    verdict.step("the trend rows were built", sink > 0);
    return verdict.exitCode();
}
