// Writing a stock answer into the lines of a bill and the bill's cached goods records
// (billstock::applyStockAnswer, what BM::refreshBillGoodsStock does once the answer came). Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_bill_stock
//   build/release/bin/bench_bill_stock
// 500 lines × 10 SKUs with a 5,000-row answer against 50 lines × 10 SKUs with 500 rows: the
// ratio must stay at or below 12 (linear in rows and SKUs, never lines × SKUs × rows). The
// answer also carries a row of another warehouse per line, as the service sends; every line's
// goods record is in the bill's cache, as a line filled from the goods look-up leaves it.
// Exits 1 when the ratio is above its limit or a figure was not written.
#include "model/bill/bill_model.h"
#include "model/bill/bill_stock_answer.h"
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

struct Case {
    std::unique_ptr<BM> bill;
    QList<BillGoodsStockPriceData> answer;
};

Case makeCase(int lines, int skus) {
    Case c;
    c.bill.reset(BM::newBill());
    c.bill->typeId = BillType::Stocktake; // a stocktake writes every figure
    for (int l = 0; l < lines; ++l) {
        auto *line = new CartGoods(c.bill.get());
        line->id = 1000 + l;
        line->whseId = 1;
        line->goodsRecord->id = line->id;
        line->goodsRecord->stockWhseId = 1;
        c.bill->goodsDataList.append(line->goodsRecord);
        for (int s = 0; s < skus; ++s) {
            auto sku = std::make_shared<GoodsSku>(line);
            sku->idMap[SkuKey::spec] = s + 1; // spec ids shared between goods
            sku->idMap[SkuKey::colour] = 7;
            sku->setQty(3);
            line->itemList.append(sku);
            BillGoodsStockPriceData row;
            row.goodsId = line->id;
            row.whseId = s == skus - 1 ? 2 : 1; // one row per line from another warehouse
            row.specId = s + 1;
            row.colorId = 7;
            row.qty = 10 + s;
            row.price = 2.5;
            c.answer.append(row);
        }
        c.bill->cartGoodsList.append(line);
    }
    return c;
}

// Every SKU has its warehouse's stock (the last one's row is of another warehouse: none), and
// every cached record the rows of its goods in its warehouse.
bool written(const Case &c, int skus) {
    for (const CartGoods *line : std::as_const(c.bill->cartGoodsList)) {
        for (int s = 0; s < skus; ++s)
            if (line->itemList.at(s)->stockQty != (s == skus - 1 ? 0 : 10 + s))
                return false;
        if (line->goodsRecord->stock.size() != skus - 1)
            return false;
    }
    for (const auto &record : std::as_const(c.bill->goodsDataList))
        if (record->stock.size() != skus - 1)
            return false;
    return true;
}

double applyMs(int lines, int skus, bool *ok) {
    Case c = makeCase(lines, skus);
    const double ms = bestMs(5, [&] { billstock::applyStockAnswer(*c.bill, c.answer, false); });
    if (!written(c, skus)) {
        std::printf("FAILED: the answer of %d lines was not written into every line and cached record\n", lines);
        *ok = false;
    }
    return ms;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    firmFormat().decimalQty = 2;
    firmFormat().decimalPrice = 2;
    bool ok = true;
    applyMs(50, 10, &ok); // warm-up
    const double small = applyMs(50, 10, &ok);
    const double large = applyMs(500, 10, &ok);
    const double ratio = large / small;
    std::printf("stock answer 50 x 10 (500 rows): %.3f ms, 500 x 10 (5000 rows): %.3f ms, ratio %.2f (limit 12)\n",
                small, large, ratio);
    return ratio > 12 || !ok ? 1 : 0;
}
