// The cart sheet's redraws. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_cart_sheet
//   build/release/bin/bench_cart_sheet
// 1. One size edit on a colour-and-size line with the page's redraw: 20 colours × 15 sizes
//    against 5 × 5 (all open, every size entered); the ratio must stay at or below 12 (linear).
// 2. One toggle on the serial-number page with its redraw: 5,000 stock serials against 500;
//    the ratio must stay at or below 12.
#include "model/bill_model.h"
#include "pages/bill/cart/cart_sheet_page.h"
#include "pages/bill/cart/cart_sn_input_page.h"

#include <QApplication>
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
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}

double dressEditMs(BM &bill, int colours, int sizes) {
    auto *line = new CartGoods(&bill);
    bill.cartGoodsList.append(line);
    BillGoodsDataSpec spec;
    spec.id = 1;
    spec.price = 9.9;
    line->goodsRecord->spec = {spec};
    for (int c = 0; c < colours; ++c)
        line->goodsRecord->color.append(BillGoodsDataColor{qint64(100 + c), QStringLiteral("C%1").arg(c)});
    for (int s = 0; s < sizes; ++s)
        line->goodsRecord->size.append(BillGoodsDataSize{qint64(500 + s), QStringLiteral("S%1").arg(s)});
    CartDress page(line, &bill);
    for (auto &c : page.state.colors)
        c.opened = true;
    for (int c = 0; c < colours; ++c)
        for (int s = 0; s < sizes; ++s)
            page.state.updateSizeQty(c, s, 1, false);
    page.rebuild();
    const double ms = bestMs(7, [&] {
        page.state.updateSizeQty(colours / 2, sizes / 2, 1);
        page.rebuild();
    });
    bill.deleteCartGoods(line);
    return ms;
}

double snToggleMs(int stock) {
    QStringList chosen;
    QStringList stockList;
    for (int i = 0; i < stock; ++i)
        stockList << QStringLiteral("SN%1").arg(i, 6, 10, QLatin1Char('0'));
    for (int i = 0; i < stock / 10; ++i)
        chosen << stockList.at(i * 10);
    CartSnInputPage page(&chosen, stockList, true, true);
    const QString target = stockList.at(stock / 2 + 1);
    return bestMs(7, [&] {
        page.state.tap(target);
        page.rebuild();
    });
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = 4;

    const double small = dressEditMs(*bill, 5, 5);
    const double large = dressEditMs(*bill, 20, 15);
    const double dressRatio = large / small;
    std::printf("dress size edit + redraw: 5x5 %.3f ms, 20x15 %.3f ms, ratio %.1f (limit 12)\n", small, large, dressRatio);

    const double few = snToggleMs(500);
    const double many = snToggleMs(5000);
    const double snRatio = many / few;
    std::printf("serial toggle + redraw: 500 %.3f ms, 5,000 %.3f ms, ratio %.1f (limit 12)\n", few, many, snRatio);
    return dressRatio <= 12.0 && snRatio <= 12.0 ? 0 : 1;
}
