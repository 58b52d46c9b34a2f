// The class list's rows: one open class with n children (and a few open grandchildren under
// the first of them), then the insert-index search of an add beside that class and the
// collapse that drops every descendant. Prints the median microseconds of each for 200 and 2,000
// children and their ratio. Target: linear, ratio <= 12.
// A single search of 200 rows takes a few microseconds, near the clock's own jitter, so each
// sample is the mean of a batch of searches and of collapses (each on a fresh model), the same
// batch for both sizes, after the same warm-up.
#include "bench_verdict.h"
#include "model/goods/goods_class_rows.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

GoodsClassData cls(qint64 id, qint64 parId, const QString &name) {
    GoodsClassData c;
    c.id = id;
    c.parId = parId;
    c.name = name;
    return c;
}

GoodsClassRows opened(int children) {
    GoodsClassRows m([](qint64) -> QCoro::Task<QList<GoodsClassData>> { co_return QList<GoodsClassData>{}; });
    QList<GoodsClassData> top;
    for (int i = 1; i <= 20; ++i)
        top << cls(i, 0, QStringLiteral("分类%1").arg(i));
    m.setTop(top);
    QList<GoodsClassData> kids;
    for (int i = 0; i < children; ++i)
        kids << cls(1000 + i, 1, QStringLiteral("下级%1").arg(i));
    m.expandWith(0, kids);
    QList<GoodsClassData> grand;
    for (int i = 0; i < 10; ++i)
        grand << cls(100000 + i, 1000, QStringLiteral("三级%1").arg(i));
    m.expandWith(1, grand);
    return m;
}

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

struct Times {
    double insert;
    double collapse;
};

constexpr int kBatch = 50;
constexpr int kSearches = 1000; // a search is about a microsecond

Times measure(int children) {
    std::vector<double> ins, col;
    for (int r = -3; r < 21; ++r) { // the first three warm the caches and the allocator
        GoodsClassRows m = opened(children);
        int sum = 0;
        auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < kSearches; ++k)
            sum += m.insertIndex(0);
        const double insertMs = msSince(t0) / kSearches;
        volatile int keep = sum;
        (void)keep;
        double collapseMs = 0;
        for (int k = 0; k < kBatch; ++k) {
            GoodsClassRows fresh = opened(children);
            t0 = std::chrono::steady_clock::now();
            fresh.collapse(0);
            collapseMs += msSince(t0);
        }
        collapseMs /= kBatch;
        if (r < 0)
            continue;
        ins.push_back(insertMs);
        col.push_back(collapseMs);
    }
    return {median(ins), median(col)};
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const Times small = measure(200);
    const Times big = measure(2000);
    std::printf("insert index: 200 rows %.2f us, 2000 rows %.2f us, ratio %.1f (target <= 12)\n", small.insert * 1e3, big.insert * 1e3,
                big.insert / std::max(small.insert, 1e-6));
    std::printf("collapse:     200 rows %.2f us, 2000 rows %.2f us, ratio %.1f (target <= 12)\n", small.collapse * 1e3,
                big.collapse * 1e3, big.collapse / std::max(small.collapse, 1e-6));
    BenchVerdict verdict;
    verdict.within("insert index ratio", BenchVerdict::ratio(big.insert, small.insert), 12);
    verdict.within("collapse ratio", BenchVerdict::ratio(big.collapse, small.collapse), 12);
    return verdict.exitCode();
}
