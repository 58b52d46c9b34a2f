// The bill centre over the stand-in (run by hand): 5,000 bills appended 100 a page as the user
// scrolls; the time and the growth of the resident memory of each page (page 50 should take
// at most twice page 1), then select-all and the selected count over the 5,000 loaded rows.
#include "bench_verdict.h"
#include "forms/bill/bill_list_form.h"
#include "model/bill/bill_list_model.h"
#include "model/config/firm.h"
#include "standin_bench.h"
#include "standin_bill_centre_fixture.h"
#include "standin_bill_list_routes.h"
#include "util/dialog_hooks.h"
#include "util/firm_format.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_callbacks.h"
#include "widgets/grid/lattice_grid/manager/lattice_grid_state_manager.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <algorithm>
#include <functional>
#include <vector>

namespace {
void billCentreBenchWait(const std::function<bool()> &done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Resident memory in kB (Linux), 0 elsewhere.
long billCentreBenchRss() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    standin::Server server;
    if (!startStandinBenchSession(server, dir))
        return 1;
    standin::installBillListRoutes(server);
    standin::seedBillCentreBills(server, 5000);
    DialogHooks::showConfirm = [](ConfirmRequest) -> QCoro::Task<bool> { co_return true; };
    FirmData firm;
    firm.firmId = 1001;
    firm.admin = true;
    Firm::signIn(firm);
    firmFormat().decimalTotal = 2;
    firmFormat().decimalQty = 2;

    BillListForm form;
    form.resize(1400, 800);
    form.show();
    FormGridController *ctrl = form.controller();
    billCentreBenchWait([&] { return ctrl->initialized() && !ctrl->isLoading() && ctrl->rows().size() >= 100; });

    std::vector<double> ms;
    std::vector<long> kb;
    long rss = billCentreBenchRss();
    {
        QElapsedTimer first;
        first.start();
        QCoro::waitFor(ctrl->buildGridData(true));
        ms.push_back(double(first.nsecsElapsed()) / 1e6);
        const long now = billCentreBenchRss();
        kb.push_back(now - rss);
        rss = now;
    }
    for (int page = 2; page <= 50; ++page) {
        QElapsedTimer e;
        e.start();
        QCoro::waitFor(ctrl->buildGridData(false));
        ms.push_back(double(e.nsecsElapsed()) / 1e6);
        const long now = billCentreBenchRss();
        kb.push_back(now - rss);
        rss = now;
    }
    for (size_t i = 0; i < ms.size(); i += 7)
        std::printf("page %zu: %.1f ms, +%ld kB\n", i + 1, ms[i], kb[i]);
    std::printf("page 1 %.1f ms, page 50 %.1f ms (ratio %.2f, target <= 2), +%ld kB; rows %zu, loaded bills %lld\n",
                ms.front(), ms.back(), ms.back() / std::max(ms.front(), 0.001), kb.back(), ctrl->rows().size(),
                qint64(form.model()->billList.size()));

    QElapsedTimer e;
    e.start();
    LatticeGridOnRowCheckedEvent all;
    all.isAll = true;
    all.isChecked = true;
    ctrl->stateManager()->callbacks().onRowChecked(all);
    const double selectMs = double(e.nsecsElapsed()) / 1e6;
    e.restart();
    const qsizetype count = form.model()->selectedIds().size();
    std::printf("select-all %.2f ms (count %d), selected ids %.2f ms (%lld)\n", selectMs, form.model()->selectCount,
                double(e.nsecsElapsed()) / 1e6, qint64(count));
    BenchVerdict verdict;
    verdict.within("page 50 / page 1", BenchVerdict::ratio(ms.back(), ms.front()), 2);
    verdict.step("the 5,000 bills loaded", ctrl->rows().size() == 5000);
    verdict.step("select-all chose the 5,000 bills", count == 5000);
    return verdict.exitCode();
}
