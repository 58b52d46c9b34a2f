// The goods lines of a bill and their money arithmetic. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_bill_model
//   build/release/bin/bench_bill_model
// 1. findAddSku of one more SKU on a line of 1,000 SKUs against a line of 100: the ratio must
//    stay at or below 12 (the look-up grows with the line, not faster).
// 2. A million Decimal multiply-and-round steps (price × quantity to 2 places): ms, the base
//    that the bill's recomputation is measured against.
#include "model/bill/bill_model.h"
#include "util/decimal.h"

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

// ms of one findAddSku of a new spec on a line of `skus` SKUs (the SKU is taken out again).
double findAddMs(BM &bill, int skus) {
    auto *line = new CartGoods(&bill);
    bill.cartGoodsList.append(line);
    for (int i = 0; i <= skus; ++i) {
        BillGoodsDataSpec spec;
        spec.id = i + 1;
        spec.price = 1.5 + i;
        line->goodsRecord->spec.append(spec);
    }
    for (int i = 0; i < skus; ++i)
        line->addSku(SkuIdMap{{SkuKey::spec, i + 1}, {SkuKey::size, 0}, {SkuKey::colour, 0}}, {});
    const SkuIdMap extra{{SkuKey::spec, skus + 1}, {SkuKey::size, 0}, {SkuKey::colour, 0}};
    constexpr int kRepeat = 200;
    const double ms = bestMs(9, [&] {
        for (int r = 0; r < kRepeat; ++r)
            line->removeSku(line->findAddSku(extra, {}));
    });
    bill.deleteCartGoods(line);
    return ms / kRepeat;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Sale;

    const double small = findAddMs(*bill, 100);
    const double large = findAddMs(*bill, 1000);
    const double ratio = large / small;
    std::printf("findAddSku: 100 SKUs %.4f ms, 1,000 SKUs %.4f ms, ratio %.1f (limit 12)\n", small, large, ratio);

    constexpr int kSteps = 1000000;
    double sink = 0;
    const double decimalMs = bestMs(3, [&] {
        for (int i = 0; i < kSteps; ++i) {
            const Decimal price = Decimal::fromDouble(0.41 + (i % 97) * 0.01);
            const Decimal qty = Decimal::fromDouble(2.5 + (i % 13));
            sink += (price * qty).rounded(2).toDouble();
        }
    });
    std::printf("Decimal: %d multiply-and-round steps %.1f ms (checksum %.2f)\n", kSteps, decimalMs, sink);
    return ratio <= 12.0 ? 0 : 1;
}
