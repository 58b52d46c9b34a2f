// The stock detail rows of one goods with n SKUs of 3 batches each in one warehouse. Prints
// the median ms for 120 and 1,200 SKUs and their ratio. Target: ratio <= 12; exits 1 past it
// or when a table lacks rows.
#include "model/stock/stock_detail_rows.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
StockInfoData stockBenchRecord(int skus) {
    StockInfoData info;
    info.goodsId = 1;
    info.batchState = true;
    info.expState = true;
    StockInfoDataWhseList w;
    w.whseId = 1;
    w.whseName = QStringLiteral("主仓");
    for (int i = 0; i < skus; ++i) {
        StockInfoDataWhseListDetail sku;
        sku.colorId = 1 + i % 40;
        sku.colorName = QStringLiteral("色%1").arg(i % 40);
        sku.sizeId = 1 + i / 40;
        sku.sizeName = QStringLiteral("码%1").arg(i / 40);
        sku.qty = 9;
        sku.price = 2.5;
        sku.total = 22.5;
        for (int b = 0; b < 3; ++b) {
            StockInfoDataWhseListDetailBatchList batch;
            batch.code = QStringLiteral("B%1-%2").arg(i).arg(b);
            batch.prodDate = QStringLiteral("2024-01-01");
            batch.expDate = QStringLiteral("2024-0%1-15").arg(3 + b);
            batch.qty = 3;
            batch.price = 2.5;
            batch.total = 7.5;
            sku.batchList << batch;
        }
        w.detail << sku;
    }
    info.whseList << w;
    return info;
}

double stockBenchMedianMs(int skus) {
    const StockInfoData info = stockBenchRecord(skus);
    std::vector<double> t;
    for (int r = 0; r < 21; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        const StockDetailTable table = StockDetailRows::build(info, 0, QDate(2024, 3, 11));
        t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (table.rows.size() != skus * 3) {
            std::printf("FAILED: wrong row count\n");
            std::exit(1);
        }
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const double small = stockBenchMedianMs(120);
    const double large = stockBenchMedianMs(1200);
    const double ratio = small > 0 ? large / small : 0.0;
    std::printf("detail rows: 120 SKUs %.3f ms, 1200 SKUs %.3f ms, ratio %.2f (target <= 12)\n", small, large, ratio);
    if (!(ratio > 0 && ratio <= 12)) {
        std::printf("FAILED: the ratio is past its bound\n");
        return 1;
    }
    return 0;
}
