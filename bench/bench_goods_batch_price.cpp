// The batch price preview: 5,000 (and 500) goods recomputed on one keystroke through the
// preview's table model, and the visible page of a list view painted from it (no widget per
// row). Prints the median ms for both sizes and their ratio. Target: linear, ratio <= 12.
#include "bench_verdict.h"
#include "model/goods/goods_batch_edit.h"
#include "widgets/widget_theme.h" // the list view: links the screen libraries

#include <QApplication>
#include <QListView>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

QList<PriceListData> priceRows(int n) {
    QList<PriceListData> rows;
    rows.reserve(n);
    for (int i = 0; i < n; ++i) {
        PriceListData r;
        r.id = i + 1;
        r.name = QStringLiteral("货品%1").arg(i);
        r.defPrice = 10 + (i % 97) * 0.37;
        if (i % 3)
            r.price = {PriceListDataPrice{12.5 + (i % 13) * 0.1, 2, 0}};
        rows << r;
    }
    return rows;
}

double measure(int n) {
    GoodsBatchEdit::PricePreviewModel model;
    model.setRows(priceRows(n));
    QListView view;
    view.setModel(&model);
    view.resize(600, 400);
    view.show();
    QApplication::processEvents();
    std::vector<double> times;
    const QStringList keys = {QStringLiteral("0"), QStringLiteral("0."), QStringLiteral("0.8"), QStringLiteral("0.85")};
    for (int r = 0; r < 15; ++r) {
        GoodsBatchEdit::PriceLevelEdit level;
        level.levelId = 2;
        level.calcType = GoodsBatchEdit::calcMul;
        level.value = GoodsBatchEdit::priceValue(keys[r % keys.size()]);
        const auto t0 = std::chrono::steady_clock::now();
        model.setLevel(level, 2);
        view.viewport()->repaint();
        times.push_back(msSince(t0));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // runs without a display, as the other benchmarks do
    QApplication app(argc, argv);
    const double small = measure(500);
    const double large = measure(5000);
    std::printf("price preview 500 rows: %.3f ms\n", small);
    std::printf("price preview 5000 rows: %.3f ms\n", large);
    std::printf("ratio 5000/500: %.2f (target <= 12)\n", small > 0 ? large / small : 0.0);
    BenchVerdict verdict;
    verdict.within("price preview ratio", BenchVerdict::ratio(large, small), 12);
    return verdict.exitCode();
}
