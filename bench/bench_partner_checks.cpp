// The customer list's checked ids: check-all over the loaded rows, 1,000 row toggles (off and
// on again) and the reload from page 1 that empties them. Prints the median ms for 1,000 and
// 10,000 loaded rows and their ratio. Target: linear, ratio <= 12.
#include "bench_verdict.h"
#include "model/partner/partner_list_rules.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
double benchPartnerMs(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double benchPartnerMeasure(int rows) {
    QList<qint64> shown;
    shown.reserve(rows);
    for (int i = 0; i < rows; ++i)
        shown << 100000 + i;
    std::vector<double> times;
    for (int r = 0; r < 9; ++r) {
        PartnerCheckedIds ids;
        const auto t0 = std::chrono::steady_clock::now();
        ids.checkAll(true, shown);
        for (int t = 0; t < 1000; ++t) {
            const qint64 id = shown[(qsizetype(t) * 7919) % rows];
            ids.checkRow(id, false);
            ids.checkRow(id, true);
        }
        if (ids.ids().size() != rows)
            std::printf("unexpected check count %lld\n", static_cast<long long>(ids.ids().size()));
        ids.pageLoaded(1);
        times.push_back(benchPartnerMs(t0));
        if (!ids.ids().isEmpty())
            std::printf("checks survived the reload\n");
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const double small = benchPartnerMeasure(1000);
    const double big = benchPartnerMeasure(10000);
    std::printf("customer checks: 1000 rows %.3f ms, 10000 rows %.3f ms, ratio %.1f (target <= 12)\n", small, big,
                big / std::max(small, 1e-6));
    BenchVerdict verdict;
    verdict.within("customer checks ratio", BenchVerdict::ratio(big, small), 12);
    return verdict.exitCode();
}
