// The customer reports against a stand-in on loopback (run by hand):
// 1. the totals grid paged through 10,000 customers (200 pages of 50) with the service's sum
//    row: milliseconds per appended page, first and last; target: the last <= 2 x the first;
// 2. the trend form with 120 periods: the answer turned into bars, legend and grid, and one
//    paint of the chart;
// 3. the customer sale detail page over 50 history pages of 20 (1,000 rows): milliseconds per
//    appended page, first and last; target: the last <= 2 x the first;
// 4. the staff performance detail over 100 bill pages of 10 (1,000 bill cards): the same.
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_cust_reports
//   build/release/bin/bench_cust_reports
#include "bench_verdict.h"
#include "standin_bench.h"
#include "forms/report/customer/cust_total_list_form.h"
#include "forms/report/customer/customer_trend_form.h"
#include "model/report/cust_total_model.h"
#include "pages/report/customer/cust_sale_info_page.h"
#include "pages/report/owner/performance_info_page.h"
#include "model/report/performance_rules.h"
#include "network/dio_utils.h"
#include "standin_server.h"
#include "util/app_config.h"
#include "util/server_area.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

#include <QApplication>
#include <QChartView>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

using Json = nlohmann::ordered_json;

namespace {
constexpr int kBenchCustomers = 10000;
constexpr int kBenchPeriods = 120;

standin::Reply benchEnvelope(const Json &data) { return standin::Reply::envelope(0, QStringLiteral("ok"), data); }

// One page of the 10,000 customers with the totals over all of them.
standin::Reply benchCustomerPage(const standin::Request &req, standin::Server &) {
    const int page = req.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
    const int size = req.queryValue(QStringLiteral("page_size")).value_or(QStringLiteral("50")).toInt();
    Json ls = Json::array();
    for (int i = (page - 1) * size; i < std::min(kBenchCustomers, page * size); ++i)
        ls.push_back(Json{{"count", i % 9 + 1}, {"id", 100000 + i}, {"img", ""}, {"name", "客户" + std::to_string(i)},
                          {"price", 12.5}, {"qty", double(i % 40)}, {"tel", "138" + std::to_string(10000000 + i)},
                          {"total", 12.5 * (i % 40)}, {"profit", 2.5 * (i % 40)}, {"dual_qty", 0.0}});
    return benchEnvelope(Json{{"count", 50000}, {"ls", ls}, {"qty", 195000.0}, {"total", 2437500.0}, {"profit", 487500.0}});
}

standin::Reply benchTrend(const standin::Request &, standin::Server &) {
    Json rows = Json::array();
    for (int i = 0; i < kBenchPeriods; ++i)
        rows.push_back(Json{{"date", QStringLiteral("%1-%2").arg(2016 + i / 12).arg(i % 12 + 1, 2, 10, QLatin1Char('0')).toStdString()},
                            {"new_count", i % 17}, {"new_trade_count", i % 11}, {"trade_count", 30 + i % 23},
                            {"Lazy_count", i % 7}, {"all_count", 100 + i}});
    return benchEnvelope(rows);
}

constexpr int kBenchHistoryPages = 50;

// One page of 20 bills of the customer's sale history (1,000 in all).
standin::Reply benchHistoryPage(const standin::Request &req, standin::Server &) {
    const int page = req.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
    const int size = req.queryValue(QStringLiteral("page_size")).value_or(QStringLiteral("20")).toInt();
    Json rows = Json::array();
    for (int i = (page - 1) * size; i < std::min(kBenchHistoryPages * 20, page * size); ++i)
        rows.push_back(Json{{"date", "2026-12-01"}, {"id", 500000 + i}, {"qty", double(i % 9 + 1)}, {"total", 12.5 * (i % 9 + 1)},
                            {"profit", 2.5}, {"tp_id", 100001}, {"tp_name", "客户1"}, {"type_id", i % 5 ? 4 : 5},
                            {"summary", "备注" + std::to_string(i)}, {"dual_qty", 0.0}});
    return benchEnvelope(rows);
}

constexpr int kBenchPerfPages = 100;

// One page of the staff member's bills (1,000 in all) with the goods and partner tops.
standin::Reply benchPerfPage(const standin::Request &req, standin::Server &) {
    const int page = req.queryValue(QStringLiteral("page")).value_or(QStringLiteral("1")).toInt();
    const int size = perfreport::kDetailPageSize;
    Json bills = Json::array();
    for (int i = (page - 1) * size; i < std::min(kBenchPerfPages * size, page * size); ++i)
        bills.push_back(Json{{"id", 700000 + i}, {"type_id", i % 5 ? 4 : 5}, {"profit", 2.5}, {"qty", double(i % 9 + 1)},
                             {"total", 12.5 * (i % 9 + 1)}, {"account_time", "2026-12-01 10:00:00"},
                             {"tp_id", 100001}, {"tp_name", "客户1"}, {"date", "2026-12-01"}});
    Json goods = Json::array(), tps = Json::array();
    for (int i = 0; i < 5; ++i) {
        goods.push_back(Json{{"code", "G" + std::to_string(i)}, {"id", 800 + i}, {"name", "货品" + std::to_string(i)},
                             {"total", 1000.0 - i * 100}});
        tps.push_back(Json{{"id", 100001 + i}, {"name", "客户" + std::to_string(i)}, {"tel", "138"}, {"total", 900.0 - i * 100}});
    }
    return benchEnvelope(Json{{"bill_list", bills}, {"goods_list", goods}, {"tp_list", tps}});
}

void benchWaitUntil(const std::function<bool()> &done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    standin::Server server;
    if (!server.start(0))
        return 1;
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cust_sale/list"), benchCustomerPage, false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("home/block/cust_trend"), benchTrend, false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cust_sale/history"), benchHistoryPage, false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/performance/info"), benchPerfPage, false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/cust_sale/info"),
                      [](const standin::Request &, standin::Server &) {
                          return benchEnvelope(Json{{"sale_qty", 5000.0}, {"sale_total", 62500.0}, {"count", 1000}});
                      },
                      false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/customer/level_count"),
                      [](const standin::Request &, standin::Server &) {
                          return benchEnvelope(Json::array({Json{{"level_name", "零售价"}, {"count", 60}},
                                                            Json{{"level_name", "批发价"}, {"count", 160}}}));
                      },
                      false);
    QTemporaryDir dir;
    pointClientAtStandin(server, dir);

    // 1. The totals grid, 200 pages.
    CustTotalListForm form;
    form.resize(1200, 700);
    form.show();
    benchWaitUntil([&] { return form.lastAnswer().has_value(); });
    QCoro::waitFor(form.setRange(std::nullopt, std::nullopt));
    QList<double> ms;
    QElapsedTimer t;
    for (int page = 2; page <= kBenchCustomers / 50; ++page) {
        t.start();
        QCoro::waitFor(form.controller()->buildGridData(false));
        ms << double(t.nsecsElapsed()) / 1e6;
    }
    const double sum = form.columnTotal(QStringLiteral("total"));
    std::printf("totals grid: %zu rows, sum row %.2f; appended page 2 %.2f ms, page 200 %.2f ms, ratio %.2f "
                "(target <= 2)\n",
                form.controller()->rows().size(), sum, ms.first(), ms.last(), ms.last() / ms.first());

    // 2. The trend form with 120 periods.
    CustomerTrendForm trend;
    trend.resize(1200, 700);
    trend.show();
    benchWaitUntil([&] { return !trend.trendList().isEmpty(); });
    t.start();
    QCoro::waitFor(trend.setTab(1)); // asks again and rebuilds bars, levels and grid
    const double build = double(t.nsecsElapsed()) / 1e6;
    t.start();
    const QImage picture = trend.chartView()->grab().toImage();
    const double paint = double(t.nsecsElapsed()) / 1e6;
    std::printf("trend form, %d periods: load and build %.2f ms, chart paint %.2f ms (%dx%d)\n",
                int(trend.trendList().size()), build, paint, picture.width(), picture.height());

    // 3. The customer sale detail page, 50 history pages.
    CustSaleInfoPage detail(100001, QStringLiteral("138"), QStringLiteral("客户1"), QString(),
                            std::make_shared<CustTotalModel>());
    detail.resize(420, 700);
    detail.show();
    benchWaitUntil([&] { return !detail.history().loading && detail.history().rows.size() == 20; });
    QList<double> pageMs;
    for (int page = 2; page <= kBenchHistoryPages; ++page) {
        t.start();
        QCoro::waitFor(detail.loadMore());
        QCoreApplication::processEvents();
        pageMs << double(t.nsecsElapsed()) / 1e6;
    }
    std::printf("sale detail history: %lld rows; appended page 2 %.2f ms, page %d %.2f ms, ratio %.2f (target <= 2)\n",
                qlonglong(detail.history().rows.size()), pageMs.first(), kBenchHistoryPages, pageMs.last(),
                pageMs.last() / pageMs.first());

    // 4. The staff performance detail, 100 bill pages.
    PerformanceData staff;
    staff.id = 2;
    staff.name = QStringLiteral("李四");
    PerformanceInfoPage perf(staff, std::nullopt, std::nullopt);
    perf.resize(420, 700);
    perf.show();
    benchWaitUntil([&] { return !perf.bills().loading && perf.bills().rows.size() == perfreport::kDetailPageSize; });
    QList<double> perfMs;
    for (int page = 2; page <= kBenchPerfPages; ++page) {
        t.start();
        QCoro::waitFor(perf.loadData(false));
        QCoreApplication::processEvents();
        perfMs << double(t.nsecsElapsed()) / 1e6;
    }
    std::printf("performance detail bills: %lld rows; appended page 2 %.2f ms, page %d %.2f ms, ratio %.2f (target <= 2)\n",
                qlonglong(perf.bills().rows.size()), perfMs.first(), kBenchPerfPages, perfMs.last(),
                perfMs.last() / perfMs.first());
    BenchVerdict verdict;
    verdict.within("totals grid page 200 / page 2", BenchVerdict::ratio(ms.last(), ms.first()), 2);
    verdict.within("sale detail history last / first page", BenchVerdict::ratio(pageMs.last(), pageMs.first()), 2);
    verdict.within("performance detail last / first page", BenchVerdict::ratio(perfMs.last(), perfMs.first()), 2);
    verdict.step("the totals grid holds every customer", form.controller()->rows().size() == size_t(kBenchCustomers));
    verdict.step("the trend has its periods", !trend.trendList().isEmpty());
    return verdict.exitCode();
}
