// The goods list selection: select-all over the loaded rows, 1,000 single toggles, then
// adding every loaded row again (all already chosen). Prints the median ms for 2,000 and
// 20,000 loaded rows and their ratio. Target: linear, ratio <= 12.
#include "model/goods_list_model.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

struct Phases {
    double all = 0, toggles = 0, again = 0;
};

double measure(int rows, Phases *phases = nullptr) {
    std::vector<double> times;
    for (int r = 0; r < 9; ++r) {
        GoodsListModel model;
        model.goodsList.reserve(rows);
        for (int i = 0; i < rows; ++i) {
            GoodsListData g;
            g.id = 100000 + i;
            g.name = QStringLiteral("货品%1").arg(i);
            model.goodsList.append(g);
        }
        const auto t0 = std::chrono::steady_clock::now();
        model.selectLoadedRows();
        const double all = msSince(t0);
        for (int t = 0; t < 1000; ++t)
            model.selectSingleGoods((qsizetype(t) * 7919) % rows);
        const double toggles = msSince(t0) - all;
        model.selectLoadedRows();
        times.push_back(msSince(t0));
        if (phases)
            *phases = {all, toggles, times.back() - all - toggles};
        if (model.selectedList().size() != rows)
            std::printf("unexpected selection size %lld\n", static_cast<long long>(model.selectedList().size()));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    Phases ps, pb;
    const double small = measure(2000, &ps);
    const double big = measure(20000, &pb);
    std::printf("phases (select-all, toggles, again): 2000 rows %.2f %.2f %.2f ms, 20000 rows %.2f %.2f %.2f ms\n", ps.all,
                ps.toggles, ps.again, pb.all, pb.toggles, pb.again);
    std::printf("selection: 2000 rows %.3f ms, 20000 rows %.3f ms, ratio %.1f (target <= 12)\n", small, big,
                big / std::max(small, 1e-6));
    return 0;
}
