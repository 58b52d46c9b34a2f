// Opening a saved goods bill in its form: 100 lines × 3 SKUs against 1,000 lines × 3 SKUs, the
// "bill/info" answer already parsed and filled into the bill. Timed apart: the rows of the
// grid from the bill (_getGridList), the column pass over every line (the columns each line
// needs, then the rows built against the grid's columns) and the first paint of the grid.
// Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_goods_bill_open
//   QT_QPA_PLATFORM=offscreen build/release/bin/bench_goods_bill_open
// Target: linear, each figure and their sum at most 12 × for 10 × the lines. Exits 1 above it.
#include "entity/bill/bill_info_entity.h"
#include "forms/bill/goods_bill_form.h"
#include "json/json_value.h"
#include "model/config/firm.h"
#include "util/firm_format.h"
#include "widgets/grid/form_grid/form_grid.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QImage>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
// The form without its loading: the bench fills the bill itself.
class BenchGoodsBillForm : public GoodsBillForm {
public:
    using GoodsBillForm::GoodsBillForm;
    // The grid of a posted bill, as the first load makes it.
    QCoro::Task<void> rebuildFirst() { return rebuildGrid(firstGridCtrl); }

protected:
    QCoro::Task<void> initData() override { co_return; }
};

double benchBestMs(int runs, const std::function<void()> &fn)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

Json benchBillAnswer(int lines)
{
    Json rows = Json::array();
    for (int l = 0; l < lines; ++l) {
        Json details = Json::array();
        for (int s = 0; s < 3; ++s)
            details.push_back({{"id", l * 10 + s}, {"spec_id", 1}, {"color_id", s + 1}, {"unit_rate", 1.0},
                               {"qty", 2.0}, {"price", 12.5}, {"cart_price", 12.5}, {"total", 25.0},
                               {"cart_total", 25.0}, {"round", 0.0}, {"discount", 1.0}});
        rows.push_back({{"id", l + 1}, {"goods_id", 1000 + l}, {"goods_name", "货品"}, {"default_spec_id", 1},
                        {"whse_id", 1}, {"color_count", 3}, {"qty", 6.0}, {"details", details}});
    }
    return Json{{"id", 1}, {"type_id", 4}, {"date", "2024-06-01"}, {"status", 1}, {"subject", Json::array()},
                {"rows", rows}};
}

struct BenchFigures {
    double rows = 0, columns = 0, paint = 0;
    double sum() const { return rows + columns + paint; }
};

BenchFigures benchOpen(int lines)
{
    const std::optional<BillInfoData> data = BillInfoDataFromJson(benchBillAnswer(lines));
    if (!data) {
        std::fprintf(stderr, "the answer does not read\n");
        std::exit(2);
    }
    BillFormArgs args;
    args.typeId = BillType::Sale;
    args.billId = 1;
    BenchGoodsBillForm form(args);
    form.resize(1280, 800);
    form.start();
    form.bm->typeId = BillType::Sale;
    form.bm->fillLoadedBill(*data);
    QCoro::waitFor(form.rebuildFirst());
    FormGridController *ctrl = form.firstGridCtrl;
    BenchFigures f;
    f.rows = benchBestMs(5, [&] { form._getGridList(ctrl, false); });
    const QList<Json> maps = form._getGridList(ctrl, false);
    f.columns = benchBestMs(5, [&] {
        for (const CartGoods *line : std::as_const(form.bm->cartGoodsList))
            form._refreshGridColumnHideGoods(ctrl, *line);
        ctrl->buildRows(maps);
    });
    form.show();
    QImage image(form.size(), QImage::Format_ARGB32_Premultiplied);
    QElapsedTimer t;
    t.start();
    form.grid(1)->render(&image);
    f.paint = double(t.nsecsElapsed()) / 1e6;
    return f;
}

bool benchCheck(const char *what, double small, double large)
{
    const double ratio = large / small;
    std::printf("%s: %.3f ms vs %.3f ms, ratio %.2f (limit 12)\n", what, small, large, ratio);
    return ratio <= 12;
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen"); // runs without a display, as the other benchmarks do
    QApplication app(argc, argv);
    FirmData firm;
    firm.firmId = 1;
    firm.userId = 1;
    firm.viewCostPrice = true;
    Firm::signIn(firm);
    Firm::config = FirmDataConfig{};
    firmFormat().decimalQty = 2;
    firmFormat().decimalPrice = 2;
    firmFormat().decimalTotal = 2;
    benchOpen(100); // warm-up
    const BenchFigures small = benchOpen(100);
    const BenchFigures large = benchOpen(1000);
    std::printf("100 lines × 3 SKUs: rows %.3f, columns %.3f, first paint %.3f ms\n", small.rows, small.columns,
                small.paint);
    std::printf("1,000 lines × 3 SKUs: rows %.3f, columns %.3f, first paint %.3f ms\n", large.rows, large.columns,
                large.paint);
    bool ok = benchCheck("_getGridList", small.rows, large.rows);
    ok = benchCheck("column pass", small.columns, large.columns) && ok;
    // The paint draws what fits the window: it should hardly grow at all.
    ok = benchCheck("first paint", small.paint, large.paint) && ok;
    ok = benchCheck("open in all", small.sum(), large.sum()) && ok;
    return ok ? 0 : 1;
}
