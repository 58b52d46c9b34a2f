// The bill's goods lines as JSON, the lost-bill write, grid rows and filling a loaded bill.
// Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_bill_lines
//   build/release/bin/bench_bill_lines
// Each pair must stay linear (ratio at or below 12 for ten times the size): toJson of a
// 500-line × 5-SKU bill against a 50-line one (time and bytes), one grid row of a 200-SKU line
// against a 20-SKU one, reading and filling a 500-line "bill/info" answer against a 50-line
// one. The lost-bill write of the large bill (serialise and flush, on the UI thread) is printed,
// and so is a customer change (re-priced against the stand-in on loopback, then every grid row of
// the lines built again) on five lines of 300 SKUs against five of 30.
// Exits 1 when a ratio is above its limit.
#include "standin_bench.h"
#include "entity/bill/bill_info_entity.h"
#include "json/json_value.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_money_routes.h"
#include "standin_customer_routes.h"
#include "standin_tp_routes.h"
#include "util/dialog_hooks.h"
#include "platform/json_file_preferences.h"
#include "util/firm_format.h"
#include "util/secret_store.h"
#include "util/sp_util.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
double bestMs(int runs, const std::function<void()> &fn)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

std::unique_ptr<BM> makeBill(int lines, int skus)
{
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Sale;
    for (int l = 0; l < lines; ++l) {
        auto *line = new CartGoods(bill.get());
        line->id = 1000 + l;
        line->name = QStringLiteral("货品%1").arg(l);
        line->whseId = 1;
        for (int s = 0; s < skus; ++s) {
            auto sku = std::make_shared<GoodsSku>(line);
            sku->idMap[SkuKey::colour] = s + 1;
            sku->nameMap[SkuKey::colour] = QStringLiteral("颜色%1").arg(s);
            sku->price = sku->cartPrice = 12.5;
            sku->setQty(2);
            line->itemList.append(sku);
        }
        bill->cartGoodsList.append(line);
    }
    bill->refreshTotal();
    return bill;
}

Json billInfoAnswer(int lines)
{
    Json rows = Json::array();
    for (int l = 0; l < lines; ++l) {
        Json details = Json::array();
        for (int s = 0; s < 5; ++s)
            details.push_back({{"id", l * 10 + s}, {"spec_id", 1}, {"color_id", s + 1}, {"unit_rate", 1.0},
                               {"qty", 2.0}, {"price", 12.5}, {"cart_price", 12.5}, {"total", 25.0},
                               {"cart_total", 25.0}, {"round", 0.0}, {"discount", 1.0}});
        rows.push_back({{"id", l + 1}, {"goods_id", 1000 + l}, {"goods_name", "货品"}, {"default_spec_id", 1},
                        {"whse_id", 1}, {"color_count", 5}, {"qty", 10.0}, {"details", details}});
    }
    return Json{{"id", 1}, {"type_id", 4}, {"date", "2024-06-01"}, {"status", 1}, {"subject", Json::array()},
                {"rows", rows}};
}

double fillMs(int lines)
{
    const std::string text = jsonDump(billInfoAnswer(lines));
    return bestMs(5, [&] {
        const std::optional<BillInfoData> data = BillInfoDataFromJson(parseJson(std::string_view(text)));
        std::unique_ptr<BM> bill(BM::newBill());
        bill->fillLoadedBill(*data);
    });
}

// A customer change on the bill, confirmed, and the rows of every line built again.
double customerChangeMs(BM &bill, qint64 from, qint64 to)
{
    return bestMs(3, [&] {
        TpData partner;
        partner.id = bill.tp.id == from ? to : from;
        partner.name = QStringLiteral("客户%1").arg(*partner.id);
        QCoro::waitFor(bill.changeTp(partner));
        for (const CartGoods *line : bill.cartGoodsList)
            line->buildRows();
    });
}

bool check(const char *what, double small, double large, const char *unit)
{
    const double ratio = large / small;
    std::printf("%s: %.3f %s vs %.3f %s, ratio %.2f (limit 12)\n", what, small, unit, large, unit, ratio);
    return ratio <= 12;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    firmFormat().decimalQty = 2;
    firmFormat().decimalPrice = 2;
    firmFormat().decimalTotal = 2;
    bool ok = true;

    auto small = makeBill(50, 5);
    auto large = makeBill(500, 5);
    auto linesJson = [](const BM &bill) {
        Json goods = Json::array();
        for (const CartGoods *line : bill.cartGoodsList)
            goods.push_back(line->toJson());
        return goods;
    };
    linesJson(*small);
    ok = check("toJson 50 vs 500 lines x 5 SKUs", bestMs(5, [&] { linesJson(*small); }),
               bestMs(5, [&] { linesJson(*large); }), "ms") && ok;
    ok = check("toJson bytes", double(jsonDump(linesJson(*small)).size()), double(jsonDump(linesJson(*large)).size()),
               "bytes") && ok;

    QTemporaryDir dir;
    SpUtil::setBackend(std::make_shared<JsonFilePreferencesService>(dir.filePath(QStringLiteral("preferences.json"))));
    SpUtil::setSecretStore(std::make_shared<MemorySecretStore>());
    QCoro::waitFor(SpUtil::getInstance());
    std::printf("lost-bill write of 500 lines x 5 SKUs (serialise and flush): %.3f ms\n",
                bestMs(5, [&] { large->saveBillLostCache(); }));

    auto narrow = makeBill(1, 20);
    auto wide = makeBill(1, 200);
    const CartGoods *narrowLine = narrow->cartGoodsList.first();
    const CartGoods *wideLine = wide->cartGoodsList.first();
    ok = check("one row of a 20 vs a 200-SKU line",
               bestMs(20, [&] { narrowLine->buildRowData(*narrowLine->itemList.first()); }),
               bestMs(20, [&] { wideLine->buildRowData(*wideLine->itemList.first()); }), "ms") && ok;

    fillMs(50);
    ok = check("reading and filling bill/info, 50 vs 500 lines", fillMs(50), fillMs(500), "ms") && ok;

    standin::Server server;
    QTemporaryDir serverDir;
    if (!startStandinBenchSession(server, serverDir))
        return 1;
    standin::installTpRoutes(server);
    standin::installCustomerRoutes(server);
    standin::installBillGoodsRoutes(server);
    standin::installBillMoneyRoutes(server); // the tracked prices of the re-price
    FirmData firm;
    firm.firmId = 1001;
    firm.userId = 7;
    Firm::signIn(firm);
    DialogHooks::showConfirm = [](ConfirmRequest) -> QCoro::Task<bool> { co_return true; };
    auto fewSkus = makeBill(5, 30);
    auto manySkus = makeBill(5, 300);
    ok = check("customer change on 5 lines of 30 vs 300 SKUs", customerChangeMs(*fewSkus, 7, 8),
               customerChangeMs(*manySkus, 7, 8), "ms") && ok;
    return ok ? 0 : 1;
}
