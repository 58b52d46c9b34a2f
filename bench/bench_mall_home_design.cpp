// The shop home page designer over the stand-in (run by hand): 200 elements of every kind in 10
// pages of 20, each page loaded and every new preview painted once. Prints the median ms of the
// first page of 20 and of all 200, and their ratio (target: 200 / 20 elements <= 12).
#include "bench_verdict.h"
#include "model/config/firm.h"
#include "pages/mall/mall_home_design_page.h"
#include "standin_bench.h"
#include "standin_mall_routes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
double homeBenchMedian(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void homeBenchWait(const std::function<bool()> &done) {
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
    if (!startStandinBenchSession(server, dir))
        return 1;
    standin::installMallRoutes(server);
    if (!server.loadFixtureFile(QStringLiteral(STANDIN_FIXTURES "/mall/home_200.json")))
        return 1;
    FirmData firm;
    firm.firmId = 1001;
    firm.admin = true;
    Firm::signIn(firm);

    MallHomeDesignPage page;
    page.resize(420, 900);
    page.show();
    homeBenchWait([&] { return page.rows.size() >= 20 && !page.loading; });

    auto paintFrom = [&page](qsizetype before) {
        QCoreApplication::processEvents();
        for (int i = int(before); i < page.builtRowCount(); ++i)
            if (QWidget *row = page.rowWidget(i))
                (void)row->grab();
    };
    std::vector<double> whole, first, perPage;
    BenchVerdict verdict;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer e;
        e.start();
        QCoro::waitFor(page.loadListData(true));
        paintFrom(0);
        first.push_back(double(e.nsecsElapsed()) / 1e6);
        for (int p = 1; p < 10; ++p) {
            QElapsedTimer one;
            one.start();
            const qsizetype before = page.rows.size();
            QCoro::waitFor(page.loadListData(false));
            paintFrom(before);
            perPage.push_back(double(one.nsecsElapsed()) / 1e6);
        }
        whole.push_back(double(e.nsecsElapsed()) / 1e6);
        if (!verdict.step("the 200 elements loaded", page.rows.size() == 200))
            std::printf("loaded %lld elements\n", qint64(page.rows.size()));
    }
    const double w = homeBenchMedian(whole), f = homeBenchMedian(first);
    std::printf("home page designer: first 20 elements %.1f ms, all 200 in 10 pages %.1f ms, ratio %.2f (target <= 12); "
                "a later page of 20 %.1f ms\n",
                f, w, w / f, homeBenchMedian(perPage));
    verdict.within("all 200 / first 20", BenchVerdict::ratio(w, f), 12);
    return verdict.exitCode();
}
