// The tracked-price grid of the price tracking form with one page of 50 records of n spec
// lines (5 lines: 250 rows ... 200 lines: 10,000 rows): the row expansion alone and the whole
// reload (answer, expansion, rows appended to the grid). Prints the median ms for 1,000 and
// 10,000 rows and their ratio. Target: ratio <= 12.
#include "bench_verdict.h"
#include "forms/report/price/price_track_form.h"
#include "model/config/firm.h"
#include "model/report/price_track_rules.h"
#include "network/dio_utils.h"
#include "standin_server.h"
#include "util/app_config.h"
#include "util/dialog_hooks.h"
#include "util/server_area.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
using PtJson = nlohmann::ordered_json;

PtJson ptRecords(int records, int lines) {
    PtJson out = PtJson::array();
    for (int r = 0; r < records; ++r) {
        PtJson detail = PtJson::array();
        for (int l = 0; l < lines; ++l)
            detail.push_back(PtJson{{"spec_id", l + 1}, {"spec_name", "规格" + std::to_string(l)}, {"price", 12.5 + l},
                                    {"discount", 0.9}, {"final_price", (12.5 + l) * 0.9}});
        out.push_back(PtJson{{"detail", detail}, {"goods_code", "A" + std::to_string(r)}, {"goods_id", 800 + r},
                             {"goods_name", "货品" + std::to_string(r)}, {"goods_photo", ""}, {"tp_id", 501},
                             {"tp_img", ""}, {"tp_name", "华联超市"}, {"tp_tel", "0571-1001"}, {"level_id", 2},
                             {"level_name", "批发价"}, {"level_type", r % 2 ? "P" : "S"}, {"tp_type", 1},
                             {"update_time", "2026-12-01 10:00:00"}});
    }
    return out;
}

double ptMedian(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

void ptWaitUntil(const std::function<bool()> &done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double ptExpandMs(int lines) {
    QList<PriceTrackDetailData> records;
    for (const PtJson &r : ptRecords(50, lines))
        records << PriceTrackDetailDataFromJson(r).value_or(PriceTrackDetailData());
    std::vector<double> t;
    for (int i = -2; i < 11; ++i) { // the first two warm the allocator, for both sizes alike
        QElapsedTimer e;
        e.start();
        const QList<PtJson> rows = pricetrack::expandRows(records);
        if (i >= 0)
            t.push_back(double(e.nsecsElapsed()) / 1e6);
        if (rows.size() != 50 * lines)
            std::printf("wrong row count\n");
    }
    return ptMedian(t);
}

struct PtService {
    PtJson records = PtJson::array();
};

double ptReloadMs(PtService &svc, int lines) {
    svc.records = ptRecords(50, lines);
    PriceTrackForm form(std::nullopt, 501);
    form.resize(1400, 800);
    form.show();
    FormGridController *ctrl = form.detailController();
    ptWaitUntil([&] { return ctrl->initialized() && !ctrl->isLoading() && ctrl->rows().size() >= size_t(50 * lines); });
    std::vector<double> t;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer e;
        e.start();
        QCoro::waitFor(ctrl->buildGridData(true));
        t.push_back(double(e.nsecsElapsed()) / 1e6);
    }
    if (ctrl->rows().size() != size_t(50 * lines))
        std::printf("wrong grid row count %zu\n", ctrl->rows().size());
    form.hide();
    return ptMedian(t);
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const double fewExpand = ptExpandMs(20), manyExpand = ptExpandMs(200);
    std::printf("row expansion: 1,000 rows %.2f ms, 10,000 rows %.2f ms, ratio %.2f (target <= 12)\n", fewExpand,
                manyExpand, manyExpand / fewExpand);

    DialogHooks::showConfirm = [](ConfirmRequest) -> QCoro::Task<bool> { co_return true; };
    standin::Server server;
    if (!server.start(0))
        return 1;
    PtService svc;
    const auto envelope = [](const PtJson &data) { return standin::Reply::envelope(0, QStringLiteral("ok"), data); };
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/price_track/detail"),
                      [&svc, envelope](const standin::Request &, standin::Server &) { return envelope(svc.records); },
                      false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("report/price_track/list"),
                      [envelope](const standin::Request &, standin::Server &) { return envelope(PtJson::array()); },
                      false);
    server.addHandler(QStringLiteral("GET"), QStringLiteral("base/tp/list"),
                      [envelope](const standin::Request &, standin::Server &) {
                          return envelope(PtJson::array({PtJson{{"id", 501}, {"name", "华联超市"}, {"type", 1}}}));
                      },
                      false);
    const QString config = dir.filePath(QStringLiteral("config.json"));
    server.writeClientConfig(config);
    qputenv("ERP_CONFIG", QFile::encodeName(config));
    AppConfig::reload();
    ServerArea::reloadSettings();
    DioUtils::reset();
    const double few = ptReloadMs(svc, 20), many = ptReloadMs(svc, 200);
    std::printf("tracked-price grid reload (answer, expansion, append): 1,000 rows %.1f ms, 10,000 rows %.1f ms, "
                "ratio %.2f (target <= 12)\n",
                few, many, many / few);
    BenchVerdict verdict;
    verdict.within("row expansion ratio", BenchVerdict::ratio(manyExpand, fewExpand), 12);
    verdict.within("grid reload ratio", BenchVerdict::ratio(many, few), 12);
    return verdict.exitCode();
}
