// One keystroke in the opening-stock grid: the typed quantity reaches the table and the
// record's entries, the total follows from the edited row and the section shows it. 30 specs × 20
// colours × 10 sizes (6,000 rows) against 3 specs (600 rows), over 5 warehouses. Prints the
// median ms of a keystroke and the ratio 6,000 / 600 rows. Target: ratio <= 12.
#include "bench_verdict.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/grid_editor_controller.h"
#include "pages/base/goods/init_goods_stock_page.h"
#include "widgets/grid/grid_editor.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

GoodsInfoModel stockKeystrokeGoods(int specs) {
    GoodsInfoModel m;
    m.selectUnit.specList.clear();
    for (int i = 0; i < specs; ++i) {
        UnitDataSpecList s;
        s.id = 100 + i;
        s.name = QStringLiteral("规格%1").arg(i);
        s.unitRate = 1 + i % 3;
        s.select = true;
        m.selectUnit.specList << s;
    }
    QList<SkuGroupDataSkuList> colors, sizes;
    for (int i = 0; i < 20; ++i)
        colors << SkuGroupDataSkuList{.id = 1000 + i, .stdId = std::nullopt, .name = QStringLiteral("颜色%1").arg(i)};
    for (int i = 0; i < 10; ++i)
        sizes << SkuGroupDataSkuList{.id = 2000 + i, .stdId = std::nullopt, .name = QStringLiteral("尺码%1").arg(i)};
    m.setGoodsSku(2, colors);
    m.setGoodsSku(1, sizes);
    for (int s = 0; s < specs; ++s)
        for (int c = 0; c < 20; c += 2)
            for (int z = 0; z < 10; z += 5) {
                GoodsInfoDataIniStock e;
                e.whseId = 1 + (c % 5);
                e.specId = 100 + s;
                e.colorId = 1000 + c;
                e.sizeId = 2000 + z;
                e.qty = 3;
                m.iniStockList << e;
            }
    return m;
}

double stockKeystrokeMedian(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double stockKeystrokeMs(int specs) {
    GoodsInfoModel m = stockKeystrokeGoods(specs);
    GridEditorController c;
    c.buildStockData(m);
    InitGoodsStockWidget w(&m, &c);
    w.resize(600, 480);
    w.show();
    w.setOpen(true);
    QApplication::processEvents();
    // The last row's cell: its entry is looked up past every other one.
    const QString row = c.rows.last().key;
    // A keystroke counts its own row only, a few microseconds: each sample is the mean of a
    // batch long enough (milliseconds) that a tick of the scheduler does not decide it, and the
    // first samples only warm the caches, for both sizes alike.
    constexpr int kBatch = 500;
    std::vector<double> times;
    for (int r = -3; r < 21; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int k = 0; k < kBatch; ++k) {
            const QString text = QString::number(k % 2 ? 7 : 0);
            c.setValue(row, QStringLiteral("5"), text.toDouble());
            Q_EMIT w.grid()->cellChanged(QStringLiteral("5"), row, c.rows.size() - 1, text);
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (r >= 0)
            times.push_back(ms / kBatch);
    }
    return stockKeystrokeMedian(times);
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (int i = 1; i <= 5; ++i) {
        WhseData w;
        w.id = i;
        w.name = QStringLiteral("仓库%1").arg(i);
        Firm::warehouseList << w;
    }
    const double small = stockKeystrokeMs(3);
    const double large = stockKeystrokeMs(30);
    std::printf("opening-stock keystroke, 5 warehouses   600 rows   6,000 rows   ratio\n");
    std::printf("entry, total and section            %8.3f ms %8.3f ms %7.1f\n", small, large, large / small);
    std::printf("target: ratio <= 12\n");
    BenchVerdict verdict;
    verdict.within("keystroke ratio", BenchVerdict::ratio(large, small), 12);
    return verdict.exitCode();
}
