// Saving a bill: building the body of "bill/info" and the whole save (checks, body, POST,
// the stand-in's checks and store) of a 500-line and a 50-line sales bill against the stand-in
// on loopback. The 500-line figures should stay within 12 times the 50-line ones. Prints ms;
// exits 1 past a bound.
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_bill_save
//   build/release/bin/bench_bill_save
#include "bench_verdict.h"
#include "standin_bench.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "platform/json_file_preferences.h"
#include "standin_bill_info_routes.h"
#include "standin_server.h"
#include "util/app_config.h"
#include "util/firm_format.h"
#include "util/secret_store.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "network/dio_utils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
BM *benchSaveBill(int lines)
{
    BM *bill = BM::newBill();
    bill->typeId = BillType::Sale;
    TpData partner;
    partner.id = 7;
    partner.name = QStringLiteral("王五");
    bill->tp = partner;
    bill->warehouse.id = 1;
    bill->date = QDateTime(QDate(2026, 12, 15), QTime(0, 0));
    bill->createTime = QStringLiteral("2026-12-15 10:30");
    for (int i = 0; i < lines; ++i) {
        auto *line = new CartGoods(bill);
        line->id = 100000 + i;
        line->name = QStringLiteral("纯棉圆领T恤 白色 %1").arg(i);
        line->code = QStringLiteral("SP%1").arg(i);
        line->unitId = 3;
        line->whseId = 1;
        for (int s = 0; s < 3; ++s) {
            auto sku = std::make_shared<GoodsSku>(line);
            sku->idMap[SkuKey::spec] = 1;
            sku->idMap[SkuKey::colour] = s + 1;
            sku->nameMap[SkuKey::colour] = QStringLiteral("色%1").arg(s);
            sku->price = 39.9;
            sku->cartPrice = 39.9;
            sku->setQty(2 + s);
            line->itemList.append(sku);
        }
        bill->cartGoodsList.append(line);
    }
    bill->refreshTotal();
    return bill;
}

struct BenchSaveFigures {
    double bodyMs = 0;
    double saveMs = 0;
};

double benchMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The median of the runs: a mean lets one run that met a page fault or the scheduler carry
// the figure.
BenchSaveFigures benchSave(int lines, int runs)
{
    std::vector<double> bodies, saves;
    QElapsedTimer t;
    for (int r = 0; r < runs; ++r) {
        std::unique_ptr<BM> bill(benchSaveBill(lines));
        t.start();
        const auto body = bill->billSaveBody(0, BillSaveParts{});
        bodies.push_back(double(t.nsecsElapsed()) / 1e6);
        if (body.size() != 33)
            std::abort();
        t.start();
        if (!QCoro::waitFor(bill->saveBill(0)))
            std::abort();
        saves.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    return {benchMedian(std::move(bodies)), benchMedian(std::move(saves))};
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    SpUtil::setBackend(std::make_shared<JsonFilePreferencesService>(dir.filePath(QStringLiteral("prefs.json"))));
    SpUtil::setSecretStore(std::make_shared<MemorySecretStore>());
    QCoro::waitFor(SpUtil::getInstance());
    wireCore();

    standin::Server server;
    if (!server.start(0))
        return 1;
    standin::installBillInfoRoutes(server);
    pointClientAtStandin(server, dir);
    const standin::Tokens tokens = server.issueTokens(QStringLiteral("13800000001"));
    SpUtil::putString(QStringLiteral("accessToken"), tokens.token);
    SpUtil::putString(QStringLiteral("refreshToken"), tokens.refreshToken);
    FirmData firm;
    firm.firmId = 1001;
    firm.userId = 7;
    firm.placeBill = true;
    Firm::signIn(firm);
    firmFormat().decimalQty = 2;
    firmFormat().decimalPrice = 2;
    firmFormat().decimalTotal = 2;
    firmFormat().decimalDiscount = 2;

    // Both sizes warm up alike: the heap then holds room for the larger body, and neither
    // size pays for growing it inside its timed runs.
    benchSave(50, 3);
    benchSave(500, 3);
    const BenchSaveFigures small = benchSave(50, 21);
    const BenchSaveFigures large = benchSave(500, 21);
    std::printf("50 lines: body %.2f ms, save %.2f ms\n", small.bodyMs, small.saveMs);
    std::printf("500 lines: body %.2f ms, save %.2f ms\n", large.bodyMs, large.saveMs);
    std::printf("ratio 500/50: body %.1fx, save %.1fx (limit 12x)\n", large.bodyMs / small.bodyMs,
                large.saveMs / small.saveMs);
    BenchVerdict verdict;
    verdict.within("body ratio 500 / 50 lines", BenchVerdict::ratio(large.bodyMs, small.bodyMs), 12);
    verdict.within("save ratio 500 / 50 lines", BenchVerdict::ratio(large.saveMs, small.saveMs), 12);
    return verdict.exitCode();
}
