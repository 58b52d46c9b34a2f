// The share poster captured as a PNG at pixel ratio 6: 5 and 20 goods, their share prices
// answered by the stand-in on loopback. Prints the median ms, the growth of the peak resident
// memory over each capture and the time ratio 20/5. Target: ratio <= 5; exits 1 past it or
// when the prices or a capture fail.
#include "bench_verdict.h"
#include "model/config/firm.h"
#include "pages/base/goods/goods_share_page.h"
#include "standin_bench.h"
#include "standin_goods_list_routes.h"
#include "util/image_utils.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QLayout>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {
using PosterJson = nlohmann::ordered_json;
constexpr qint64 kPosterLevel = 1;

long peakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

struct Result {
    double ms = 0;
    long peakGrowthKb = 0;
    bool ok = false;
};

// The goods the poster shows, in the stand-in's list shape with a price at the share's level.
void seedPosterGoods(standin::Server &server, int goods) {
    QList<PosterJson> rows;
    for (int i = 1; i <= goods; ++i)
        rows << PosterJson{{"id", i},
                           {"name", QStringLiteral("货品%1").arg(i).toStdString()},
                           {"code", QStringLiteral("G%1").arg(i).toStdString()},
                           {"unit_name", "件"},
                           {"photo", ""},
                           {"def_price", 20.0},
                           {"status", 1},
                           {"price", PosterJson::array({{{"price", 12.5}, {"price_id", kPosterLevel}, {"price_name", "批发价"}}})}};
    server.store().collection(QStringLiteral("goods")).rows = rows;
}

Result measure(int goods) {
    QList<qint64> ids;
    for (int i = 1; i <= goods; ++i)
        ids << i;
    GoodsSharePage page({ids});
    page.resize(480, 900);
    page.show();
    QElapsedTimer wait;
    wait.start();
    while (page.state()->rows.size() != goods && wait.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (page.state()->rows.size() != goods) {
        std::printf("FAILED: the share prices of %d goods did not come (%lld rows)\n", goods,
                    qint64(page.state()->rows.size()));
        return {};
    }
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        page.poster()->layout()->activate();
    }
    page.poster()->resize(page.poster()->width(), page.poster()->sizeHint().height());
    std::vector<double> times;
    const long before = peakKb();
    bool captured = true;
    for (int r = 0; r < 5; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        const QByteArray png = QCoro::waitFor(ImageUtils::captureImageBytes(page.poster(), 6));
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        captured = captured && !png.isEmpty();
    }
    std::sort(times.begin(), times.end());
    std::printf("poster of %d goods: %dx%d\n", goods, page.poster()->width(), page.poster()->height());
    if (!captured)
        std::printf("FAILED: a capture of %d goods came out empty\n", goods);
    return {times[times.size() / 2], peakKb() - before, captured};
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    standin::Server server;
    if (!startStandinBenchSession(server, dir)) {
        std::printf("FAILED: the stand-in does not start\n");
        return 1;
    }
    standin::installGoodsListRoutes(server);
    seedPosterGoods(server, 20);
    FirmData firm;
    firm.firmId = 1;
    Firm::signIn(firm);
    PriceLevelData level;
    level.id = kPosterLevel;
    level.name = QStringLiteral("批发价");
    level.type = QStringLiteral("S");
    Firm::priceLevelList = {level};
    const Result five = measure(5);
    const Result twenty = measure(20);
    std::printf("poster 5 goods: %.1f ms, peak +%ld KiB\n", five.ms, five.peakGrowthKb);
    std::printf("poster 20 goods: %.1f ms, peak +%ld KiB, ratio %.1f (target <= 5)\n", twenty.ms, twenty.peakGrowthKb,
                twenty.ms / std::max(five.ms, 1e-6));
    BenchVerdict verdict;
    verdict.step("the posters of 5 and 20 goods were captured", five.ok && twenty.ok);
    verdict.within("poster ratio 20 / 5 goods", BenchVerdict::ratio(twenty.ms, five.ms), 5);
    int answered = 0, asked = 0;
    for (const standin::Request &r : server.requestsTo(QStringLiteral("mina/share/price"))) {
        ++asked;
        answered += r.verdict == QLatin1String("ok") ? 1 : 0;
    }
    std::printf("share price look-ups: %d asked, %d answered by the stand-in\n", asked, answered);
    verdict.step("every share price look-up answered", asked > 0 && answered == asked);
    return verdict.exitCode();
}
