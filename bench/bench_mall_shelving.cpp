// Select-all and shelving of a picked batch (run by hand). Prints, for 100 and 1,000 goods
// loaded as pages of 20: the picker's select-all over the loaded rows, the ids in selection
// order, the batch put in front of the shelves page's list and its request body built:
// median ms and their ratio. Target: 1,000 / 100 goods <= 12.
#include "bench_verdict.h"
#include "model/goods/goods_list_model.h"
#include "model/mall/mall_goods_pick.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
QList<QList<GoodsListData>> shelvingBenchPages(int goods) {
    QList<QList<GoodsListData>> pages;
    for (int p = 0; p < goods / 20; ++p) {
        QList<GoodsListData> page;
        for (int i = 0; i < 20; ++i) {
            GoodsListData row;
            row.id = p * 20 + i + 1;
            row.name = QStringLiteral("货品%1").arg(p * 20 + i);
            row.code = QStringLiteral("G%1").arg(p * 20 + i);
            page << row;
        }
        pages << page;
    }
    return pages;
}

template <class F> double shelvingBenchMedianMs(F &&run) {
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
    QCoreApplication app(argc, argv);
    size_t sink = 0;
    const auto run = [&sink](int goods) {
        // The list as it scrolled in, loaded before the press: the model shares it, so the timed
        // part is the press and the body, not copying the records.
        QList<GoodsListData> loaded;
        for (const QList<GoodsListData> &page : shelvingBenchPages(goods))
            loaded += page;
        return shelvingBenchMedianMs([&] {
            GoodsListModel model;
            model.goodsList = loaded;
            model.selectLoadedRows();
            ShelvesBatch batch;
            batch.append(model.selectedIds());
            sink += batch.body().dump().size();
        });
    };
    run(100); // warm-up: the first pass pays for the allocator and the code's first touch
    const double hundred = run(100);
    const double thousand = run(1000);
    std::printf("select-all and shelving body: 100 goods %.3f ms, 1000 goods %.3f ms, ratio %.2f (target <= 12)\n",
                hundred, thousand, hundred > 0 ? thousand / hundred : 0.0);
    BenchVerdict verdict;
    verdict.within("select-all and shelving ratio", BenchVerdict::ratio(thousand, hundred), 12);
    verdict.step("a shelving body was built", sink > 0);
    return verdict.exitCode();
}
