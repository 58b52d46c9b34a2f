// The share poster captured as a PNG at pixel ratio 6: 5 and 20 goods. Prints the median ms,
// the growth of the peak resident memory over each capture and the time ratio 20/5.
// Target: ratio <= 5.
#include "model/firm.h"
#include "pages/base/goods/goods_share_page.h"
#include "util/image_utils.h"

#include <QApplication>
#include <QCoroTask>
#include <QLayout>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {
long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Result {
    double ms;
    long peakGrowthKb;
};

Result measure(int goods) {
    GoodsSharePage page({{1}});
    page.resize(480, 900);
    page.show();
    QList<GoodsListPriceData> rows;
    for (int i = 0; i < goods; ++i) {
        GoodsListPriceData r;
        r.id = i + 1;
        r.name = QStringLiteral("货品%1").arg(i + 1);
        r.price = 12.5;
        r.defPrice = 20;
        rows << r;
    }
    page.state()->rows = rows;
    Q_EMIT page.state()->changed();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        page.poster()->layout()->activate();
    }
    page.poster()->resize(page.poster()->width(), page.poster()->sizeHint().height());
    std::vector<double> times;
    const long before = peakKb();
    for (int r = 0; r < 5; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        const QByteArray png = QCoro::waitFor(ImageUtils::captureImageBytes(page.poster(), 6));
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (png.isEmpty())
            std::printf("capture failed\n");
    }
    std::sort(times.begin(), times.end());
    std::printf("poster of %d goods: %dx%d\n", goods, page.poster()->width(), page.poster()->height());
    return {times[times.size() / 2], peakKb() - before};
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FirmData firm;
    firm.firmId = 1;
    Firm::signIn(firm);
    const Result five = measure(5);
    const Result twenty = measure(20);
    std::printf("poster 5 goods: %.1f ms, peak +%ld KiB\n", five.ms, five.peakGrowthKb);
    std::printf("poster 20 goods: %.1f ms, peak +%ld KiB, ratio %.1f (target <= 5)\n", twenty.ms, twenty.peakGrowthKb,
                twenty.ms / std::max(five.ms, 1e-6));
    return 0;
}
