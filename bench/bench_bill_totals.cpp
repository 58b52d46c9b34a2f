// The recomputation of a bill and the spread of a reduction. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_bill_totals
//   build/release/bin/bench_bill_totals
// 1. BM::refreshTotal of 2,000 lines × 3 SKUs against 200 × 3: the ratio must stay at or
//    below 12 (the recomputation grows with the bill, not faster).
// 2. BM::refreshTotal of 500 lines × 10 SKUs: ms.
// 3. One SKU edit followed by the full recomputation on a 500-line bill (what every grid
//    keystroke costs): ms.
// 4. BM::setGoodsRound over 5,000 SKUs against 500: the ratio must stay at or below 12.
// Exits 1 when a ratio is above its limit.
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "util/firm_format.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
double bestMs(int runs, const std::function<void()> &fn) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

std::unique_ptr<BM> makeBill(int lines, int skus) {
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Sale;
    for (int l = 0; l < lines; ++l) {
        auto *line = new CartGoods(bill.get());
        for (int s = 0; s < skus; ++s) {
            auto sku = std::make_shared<GoodsSku>(line);
            sku->idMap[SkuKey::spec] = s + 1;
            sku->price = 10.25 + s;
            sku->cartPrice = 9.99 + s;
            sku->setDiscount(0.95);
            sku->round = 0.03;
            sku->unitRate = s == 0 ? 1 : 6;
            sku->setQty(1.5 + l % 7);
            sku->custom1 = QStringLiteral("1.5");
            line->itemList.append(sku);
        }
        bill->cartGoodsList.append(line);
    }
    return bill;
}

double refreshMs(int lines, int skus) {
    auto bill = makeBill(lines, skus);
    return bestMs(5, [&] { bill->refreshTotal(); });
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    firmFormat().decimalQty = 2;
    firmFormat().decimalPrice = 2;
    firmFormat().decimalTotal = 2;
    firmFormat().decimalDiscount = 2;
    Firm::config = FirmDataConfig{};
    Firm::config->billRound = 3;
    int failed = 0;

    const double small = refreshMs(200, 3);
    const double large = refreshMs(2000, 3);
    const double ratio = large / small;
    std::printf("refreshTotal 200 x 3: %.3f ms, 2000 x 3: %.3f ms, ratio %.2f (limit 12)\n", small, large, ratio);
    failed += ratio > 12;

    std::printf("refreshTotal 500 x 10: %.3f ms\n", refreshMs(500, 10));

    {
        auto bill = makeBill(500, 3);
        GoodsSku *sku = bill->cartGoodsList.at(250)->itemList.at(1).get();
        double qty = 1;
        const double ms = bestMs(5, [&] {
            sku->setQty(qty += 1);
            bill->refreshTotal();
        });
        std::printf("one SKU edit and the recomputation, 500 lines: %.3f ms\n", ms);
    }

    auto roundMs = [](int lines) {
        auto bill = makeBill(lines, 5);
        bill->refreshTotal();
        return bestMs(5, [&] { bill->setGoodsRound(123.45); });
    };
    const double round500 = roundMs(100);
    const double round5000 = roundMs(1000);
    const double roundRatio = round5000 / round500;
    std::printf("setGoodsRound 500 SKUs: %.3f ms, 5000 SKUs: %.3f ms, ratio %.2f (limit 12)\n", round500, round5000,
                roundRatio);
    failed += roundRatio > 12;
    return failed ? 1 : 0;
}
