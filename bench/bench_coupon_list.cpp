// The coupon list over the stand-in (run by hand): 5,000 coupons paged at 50, the first page,
// every page to the end, and the export table of the 5,000 rows written to a workbook.
// Prints the median ms of each. Target: paging linear, all 100 pages within 120 x the first page
// (the same 1.2 per unit of work as the 10-fold benches' 12); exits 1 past it or on a failed step.
#include "bench_verdict.h"
#include "forms/mall/promote_list_form.h"
#include "model/sheet/excel_model.h"
#include "model/config/firm.h"
#include "standin_bench.h"
#include "standin_mall_routes.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

namespace {
double couponBenchMedian(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void couponBenchWait(const std::function<bool()> &done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    standin::Server server;
    BenchVerdict verdict;
    if (!verdict.step("the stand-in session starts", startStandinBenchSession(server, dir)))
        return verdict.exitCode();
    standin::installMallRoutes(server);
    if (!verdict.step("the 5,000 coupons load", server.loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/mall/coupons_5000.json"))))
        return verdict.exitCode();
    DialogHooks::showConfirm = [](ConfirmRequest) -> QCoro::Task<bool> { co_return true; };
    FirmData firm;
    firm.firmId = 1001;
    firm.admin = true;
    Firm::signIn(firm);
    firmFormat().decimalTotal = 2;

    CouponListForm form;
    form.resize(1400, 800);
    form.show();
    FormGridController *ctrl = form.controller();
    couponBenchWait([&] { return ctrl->initialized() && !ctrl->isLoading() && ctrl->rows().size() >= 50; });

    verdict.step("the first page loads", ctrl->rows().size() >= 50);
    std::vector<double> first, all, exported;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer e;
        e.start();
        QCoro::waitFor(ctrl->buildGridData(true));
        first.push_back(double(e.nsecsElapsed()) / 1e6);
        e.restart();
        while (ctrl->rows().size() < 5000) {
            const size_t before = ctrl->rows().size();
            QCoro::waitFor(ctrl->buildGridData(false));
            if (ctrl->rows().size() == before)
                break;
        }
        all.push_back(double(first.back()) + double(e.nsecsElapsed()) / 1e6);
        e.restart();
        const QList<ExcelModel::Row> rows = ctrl->dataRows();
        const ExcelWriteOutcome out = ExcelModel::writeXlsx(dir.filePath(QStringLiteral("coupons.xlsx")), rows);
        exported.push_back(double(e.nsecsElapsed()) / 1e6);
        verdict.step("every page of 50 loaded", ctrl->rows().size() == 5000);
        if (!verdict.step("the export has the 5,000 rows and its title row", rows.size() == 5001))
            std::printf("export has %lld rows\n", qint64(rows.size()));
        verdict.step("the workbook was written", out.result == ExcelWriteResult::written);
    }
    std::printf("coupon list of 5,000 at 50 a page: first page %.1f ms, all 100 pages %.1f ms, export of "
                "5,000 rows %.1f ms\n",
                couponBenchMedian(first), couponBenchMedian(all), couponBenchMedian(exported));
    const double ratio = BenchVerdict::ratio(couponBenchMedian(all), couponBenchMedian(first));
    std::printf("all 100 pages against the first: %.1f (target: linear, <= 120)\n", ratio);
    verdict.within("paging ratio 100 pages/first page", ratio, 120);
    return verdict.exitCode();
}
