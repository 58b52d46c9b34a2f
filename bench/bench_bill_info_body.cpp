// The goods bill body of the bill page. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_bill_info_body
//   build/release/bin/bench_bill_info_body
// 1. One quantity edit on a 300-line bill through the totals to the redrawn body (cards, money
//    and debt rows) against a 30-line bill; the ratio must stay at or below 12 (linear at most).
// 2. Automatic allocation of a receipt's money over 5,000 open bills with the write-off totals.
#include "model/bill/bill_info_body.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "pages/bill/info/bill_normal_info.h"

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

void addLines(BM &bill, int n) {
    for (int i = 0; i < n; ++i) {
        auto *l = new CartGoods(&bill);
        auto record = std::make_shared<BillGoodsData>();
        BillGoodsDataSpec s;
        s.id = 10;
        s.name = QStringLiteral("个");
        s.price = 5 + i % 7;
        record->spec << s;
        l->goodsRecord = record;
        l->id = 1000 + i;
        l->name = QStringLiteral("货品%1").arg(i);
        l->unitName = QStringLiteral("个");
        GoodsSku *sku = l->findAddSku({{SkuKey::spec, 10}, {SkuKey::size, 0}, {SkuKey::colour, 0}},
                                      {{SkuKey::spec, QStringLiteral("个")}, {SkuKey::size, QString()}, {SkuKey::colour, QString()}});
        sku->price = sku->cartPrice = s.price;
        sku->setQty(1 + i % 3);
        bill.cartGoodsList.append(l);
    }
    bill.refreshTotal();
}

double qtyEditMs(int lines) {
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Sale;
    addLines(*bill, lines);
    BillBodyProvider body;
    BillNormalInfo page(nullptr, &body, nullptr, bill.get());
    page.resize(480, 800);
    CartGoods *middle = bill->cartGoodsList.at(lines / 2);
    double qty = 1;
    return bestMs(7, [&] {
        qty += 1;
        BillCardText::setLineQty(*middle, qty);
        bill->refreshTotal();
        body.refresh();
    });
}

double allocMs(int openBills) {
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Receipt;
    auto cash = std::make_shared<SubjectItem>();
    cash->name = QStringLiteral("现金");
    cash->code = QStringLiteral("1001");
    bill->cash.itemList << cash;
    for (int i = 0; i < openBills; ++i) {
        TpAcntBillData b;
        b.id = i + 1;
        b.typeId = BillType::Sale;
        b.finalTotal = 100 + i % 50;
        b.cashMoney = i % 3 == 0 ? 20 : 0;
        b.date = QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        bill->writeOffBills << b;
    }
    bill->cash.setMoney(0, 100.0 * openBills / 2);
    BillCashRules::WriteOffState state;
    return bestMs(7, [&] {
        bill->autoAllocWriteTotal();
        BillCashRules::calcWriteTotal(*bill, state);
    });
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double small = qtyEditMs(30);
    const double large = qtyEditMs(300);
    const double ratio = large / small;
    std::printf("quantity edit + body redraw: 30 lines %.3f ms, 300 lines %.3f ms, ratio %.1f (limit 12)\n", small, large,
                ratio);
    std::printf("allocation over 5,000 open bills with totals: %.3f ms\n", allocMs(5000));
    return ratio <= 12.0 ? 0 : 1;
}
