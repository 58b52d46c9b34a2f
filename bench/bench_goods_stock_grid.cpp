// The opening-stock grid of a goods with many specs, colours and sizes: 30 specs × 20 colours ×
// 10 sizes (6,000 rows) over 5 warehouses, against 3 specs (600 rows). Times the controller's
// build, the normalisation when the grid is put on screen, and the first paint offscreen.
// Prints the median ms of each and the ratio 6,000 / 600 rows. Target: ratio <= 12.
#include "bench_verdict.h"
#include "model/config/firm.h"
#include "model/goods/goods_info_model.h"
#include "model/grid_editor_controller.h"
#include "widgets/grid/grid_editor.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

GoodsInfoModel goods(int specs) {
    GoodsInfoModel m;
    m.selectUnit.specList.clear();
    for (int i = 0; i < specs; ++i) {
        UnitDataSpecList s;
        s.id = 100 + i;
        s.name = QStringLiteral("规格%1").arg(i);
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
    // A quantity in every tenth combination.
    for (int s = 0; s < specs; s += 1)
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

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

struct Times {
    double build;
    double normalize;
    double paint;
};

Times measure(int specs) {
    const GoodsInfoModel m = goods(specs);
    std::vector<double> build, norm, paint;
    for (int r = 0; r < 11; ++r) {
        GridEditorController c;
        auto t0 = std::chrono::steady_clock::now();
        c.buildStockData(m);
        build.push_back(msSince(t0));
        GridEditorController copy = c;
        t0 = std::chrono::steady_clock::now();
        copy.normalize();
        norm.push_back(msSince(t0));
        // The first paint of a new grid (its mount normalises once more).
        GridEditor g(&c, GridEditorStyle{});
        g.resize(600, 480);
        QImage img(g.size(), QImage::Format_ARGB32);
        t0 = std::chrono::steady_clock::now();
        g.show();
        g.render(&img);
        paint.push_back(msSince(t0));
    }
    return {median(build), median(norm), median(paint)};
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
    const Times small = measure(3);
    const Times large = measure(30);
    std::printf("opening-stock grid, 5 warehouses     600 rows   6,000 rows   ratio\n");
    std::printf("buildStockData                    %8.2f ms %8.2f ms %7.1f\n", small.build, large.build,
                large.build / small.build);
    std::printf("normalisation                     %8.2f ms %8.2f ms %7.1f\n", small.normalize, large.normalize,
                large.normalize / small.normalize);
    std::printf("first paint offscreen (with mount) %7.2f ms %8.2f ms %7.1f\n", small.paint, large.paint,
                large.paint / small.paint);
    std::printf("target: every ratio <= 12\n");
    BenchVerdict verdict;
    verdict.within("buildStockData ratio", BenchVerdict::ratio(large.build, small.build), 12);
    verdict.within("normalisation ratio", BenchVerdict::ratio(large.normalize, small.normalize), 12);
    verdict.within("first paint ratio", BenchVerdict::ratio(large.paint, small.paint), 12);
    return verdict.exitCode();
}
