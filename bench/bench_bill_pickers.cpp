// The bill-side pickers' models on big goods. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_bill_pickers
//   build/release/bin/bench_bill_pickers
// - The colour and size matrix of 30 colours × 20 sizes against 3 × 4: building the rows,
//   entering every cell and saving must stay linear in cells (ratio at most 60 for 50 × the cells).
// - One → (and ←) on a row of the SKU picker of a 200-spec goods against a 5-spec goods: at
//   most 2 × the cost (a key changes one row and one SKU, never every row).
// No warehouse is set, so no stock is asked for. Exits 1 when a ratio is above its limit.
#include "model/bill/bill_model.h"
#include "model/goods/color_size_matrix.h"
#include "model/config/firm.h"
#include "model/goods/sku_picker_model.h"
#include "util/firm_format.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
double pickerBestMs(int runs, const std::function<void()> &fn) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

CartGoods *pickerLine(BM *bill, int specs, int colours, int sizes) {
    auto *line = new CartGoods(bill);
    line->id = 9000;
    line->unitType = specs > 1 ? 2 : 0;
    auto &record = *line->goodsRecord;
    for (int s = 0; s < specs; ++s) {
        BillGoodsDataSpec spec;
        spec.id = 100 + s;
        spec.name = QStringLiteral("规格%1").arg(s);
        spec.price = 10 + s;
        record.spec.append(spec);
    }
    for (int c = 0; c < colours; ++c) {
        BillGoodsDataColor colour;
        colour.id = 200 + c;
        colour.name = QStringLiteral("色%1").arg(c);
        record.color.append(colour);
    }
    for (int z = 0; z < sizes; ++z) {
        BillGoodsDataSize size;
        size.id = 400 + z;
        size.name = QStringLiteral("码%1").arg(z);
        record.size.append(size);
    }
    line->defaultSpecId = 100;
    bill->cartGoodsList.append(line);
    return line;
}

double matrixMs(int colours, int sizes) {
    return pickerBestMs(5, [&] {
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        CartGoods *line = pickerLine(bill.get(), 1, colours, sizes);
        ColorSizeMatrix matrix(line, bill.get());
        QCoro::waitFor(matrix.load());
        for (int r = 0; r < matrix.rowCount(); ++r)
            for (const ColorSizeMatrix::SizeColumn &col : matrix.sizeColumns())
                matrix.updateQty(r, col.id, 2);
        matrix.save();
    });
}

double skuKeyMs(int specs) {
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Sale;
    CartGoods *line = pickerLine(bill.get(), specs, 0, 0);
    SkuPickerModel model(line, bill.get());
    model.buildSkuList();
    const int row = specs / 2;
    return pickerBestMs(7, [&] {
        for (int i = 0; i < 200; ++i) {
            model.addItemQty(row, 1);
            model.addItemQty(row, -1);
        }
    });
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    firmFormat().decimalQty = 2;
    firmFormat().decimalPrice = 2;
    matrixMs(3, 4); // warm-up
    const double small = matrixMs(3, 4);
    const double large = matrixMs(30, 20);
    const double matrixRatio = large / small;
    std::printf("matrix 3 x 4: %.3f ms, 30 x 20: %.3f ms, ratio %.2f (limit 60)\n", small, large, matrixRatio);
    skuKeyMs(5);
    const double few = skuKeyMs(5);
    const double many = skuKeyMs(200);
    const double keyRatio = many / few;
    std::printf("SKU picker key, 5 specs: %.3f ms, 200 specs: %.3f ms per 400 keys, ratio %.2f (limit 2)\n", few, many,
                keyRatio);
    return matrixRatio > 60 || keyRatio > 2 ? 1 : 0;
}
