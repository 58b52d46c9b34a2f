// The row checks before a goods-bill save and the save body, for bills of 1,000 and 5,000
// rows. Prints ms for each; exits 1 when 5,000 rows take more than 6 times 1,000 rows.
// Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_goods_bill_checks
//   build/release/bin/bench_goods_bill_checks
#include "model/bill_model.h"
#include "model/cart_model.h"
#include "model/goods_bill_checks.h"
#include "util/firm_format.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

namespace {
using ChecksBenchJson = nlohmann::ordered_json;

QList<ChecksBenchJson> checksBenchRows(int n)
{
    QList<ChecksBenchJson> rows;
    rows.reserve(n + 1);
    for (int i = 0; i < n; ++i)
        rows << ChecksBenchJson{{"id", 1 + i % 50},  {"auto_id", -(i + 1)},  {"name", "货品"},
                                {"spec_name", "个"}, {"sku_qty", 2.0},        {"sku_cart_price", i % 9 == 0 ? 0.0 : 5.0},
                                {"sku_unit_rate", 1.0}, {"sku_cart_state", 0}, {"batch_state", false},
                                {"batch_code", ""},  {"sn_state", i % 4 == 0}, {"exp_state", false},
                                {"sku_sn_list", "A" + std::to_string(i) + ",B" + std::to_string(i)},
                                {"sku_cost_price", 6.0}, {"type", 0},         {"new_goods", false}};
    rows << ChecksBenchJson{{"id", 0}, {"auto_id", 0}};
    return rows;
}

std::unique_ptr<BM> checksBenchBill(int n)
{
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = 4;
    for (int i = 0; i < n; ++i) {
        auto *line = new CartGoods(bill.get());
        line->id = 1 + i % 50;
        line->autoId = bill->nextAutoId();
        line->name = QStringLiteral("货品");
        auto sku = std::make_shared<GoodsSku>(line);
        sku->setQty(2);
        sku->price = sku->cartPrice = 5;
        line->itemList.append(sku);
        bill->cartGoodsList.append(line);
    }
    bill->refreshTotal();
    return bill;
}

double checksBenchRun(int n)
{
    const QList<ChecksBenchJson> rows = checksBenchRows(n);
    std::unique_ptr<BM> bill = checksBenchBill(n);
    QElapsedTimer t;
    t.start();
    const GoodsBillSideCheck out = GoodsBillChecks::checkRows(4, false, rows, [](int) {});
    const ChecksBenchJson body = bill->billSaveBody(1, BillSaveParts{});
    const double ms = double(t.nsecsElapsed()) / 1e6;
    std::printf("%5d rows: %.2f ms (noted %lld, body %zu keys)\n", n, ms, qlonglong(out.zeroPriceRows.size()),
                body.size());
    return ms;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    firmFormat().decimalQty = 2;
    firmFormat().decimalTotal = 2;
    checksBenchRun(200); // warm-up
    const double small = checksBenchRun(1000);
    const double large = checksBenchRun(5000);
    const bool linear = large <= 6 * small;
    std::printf("5,000 / 1,000 = %.2f (%s)\n", small > 0 ? large / small : 0.0, linear ? "linear" : "NOT linear");
    return linear ? 0 : 1;
}
