// The write-off side of a receipt. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_money_write_off
//   QT_QPA_PLATFORM=offscreen build/release/bin/bench_money_write_off
// For 500 and 5,000 open bills: loading them into the write-off grid (rows built and the
// grid laid out), the write-off summary and the automatic allocation of a receipt; each
// must grow linearly (5,000 ≤ 12 × 500). Exits 1 when a ratio is above its limit.
#include "forms/bill/common/money_form_parts.h"
#include "model/bill/bill_model.h"
#include "model/bill/money_bill_rules.h"
#include "util/firm_format.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/form_grid/form_grid_controller.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>
#include <memory>

namespace {
using Json = nlohmann::ordered_json;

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

QList<TpAcntBillData> openBills(int n) {
    QList<TpAcntBillData> bills;
    for (int i = 0; i < n; ++i) {
        TpAcntBillData b;
        b.id = i + 1;
        b.typeId = i % 9 == 0 ? BillType::SaleReturn : BillType::Sale;
        b.code = QStringLiteral("XS-%1").arg(i + 1);
        b.date = QDate(2026, 1, 1).addDays(i % 340).toString(Qt::ISODate);
        b.finalTotal = i % 9 == 0 ? -(10.5 + i % 7) : 100.25 + i % 13;
        b.cashMoney = i % 5 == 0 ? 20.1 : 0;
        b.shopName = QStringLiteral("总店");
        bills << b;
    }
    return bills;
}

struct Figures {
    double load = 0;
    double summary = 0;
    double alloc = 0;
};

Figures measure(int n) {
    Figures f;
    const QList<TpAcntBillData> bills = openBills(n);
    QList<Json> rows;
    for (const TpAcntBillData &b : bills)
        rows << TpAcntBillDataToJson(b).value_or(Json::object());
    f.load = bestMs(3, [&] {
        auto *ctrl = new FormGridController;
        FormGridParams p;
        p.controller = ctrl;
        p.columns = {moneyform::textColumn(QStringLiteral("code"), QStringLiteral("编号"), 110, true),
                     moneyform::textColumn(QStringLiteral("date"), QStringLiteral("业务日期"), 80, true),
                     moneyform::amountColumn(QStringLiteral("final_total"), QStringLiteral("金额"), 80, false, true),
                     moneyform::amountColumn(QStringLiteral("write_money"), QStringLiteral("本次核销"), 80, true, true),
                     moneyform::checkColumn(QStringLiteral("select"), QString(), 45)};
        p.pageSize = 1000;
        p.showSumFooter = true;
        p.loadGridData = [rows](int page, int size, std::optional<QString>, std::optional<bool>) -> QCoro::Task<QList<Json>> {
            co_return moneyform::pageOf(rows, page, size);
        };
        auto grid = std::make_unique<FormGrid>(std::move(p));
        grid->resize(1000, 700);
        grid->show();
        QElapsedTimer guard;
        guard.start();
        while ((ctrl->isLoading() || !ctrl->initialized() || ctrl->rows().empty()) && guard.elapsed() < 20000)
            QCoreApplication::processEvents();
        // Every page of the list, as scrolling to the end asks them.
        while (!ctrl->isLastPage() && guard.elapsed() < 60000) {
            QCoro::waitFor(ctrl->buildGridData(false));
        }
        QCoreApplication::processEvents();
        grid.reset();
        delete ctrl;
    });
    const QDateTime now(QDate(2026, 12, 16), QTime(10, 30));
    f.summary = bestMs(5, [&] { (void)moneybill::calcWriteTotal(bills, now); });
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Receipt;
    bill->writeOffBills = bills;
    bill->cash.findAddItem(QStringLiteral("1001"), 0, {.money = 100.0 * n * 0.6, .name = QStringLiteral("现金")});
    bill->cash.refreshMoney();
    f.alloc = bestMs(5, [&] { bill->autoAllocWriteTotal(); });
    return f;
}
} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen"); // runs without a display, as the other benchmarks do
    QApplication app(argc, argv);
    firmFormat().decimalTotal = 2;
    const Figures small = measure(500);
    const Figures large = measure(5000);
    bool ok = true;
    const auto line = [&ok](const char *what, double a, double b) {
        const double ratio = a > 0 ? b / a : 0;
        const bool pass = ratio <= 12;
        ok = ok && pass;
        std::printf("%-28s 500: %9.3f ms  5000: %9.3f ms  ratio %5.2f %s\n", what, a, b, ratio, pass ? "ok" : "ABOVE 12");
    };
    line("grid load (all pages)", small.load, large.load);
    line("write-off summary", small.summary, large.summary);
    line("automatic allocation", small.alloc, large.alloc);
    return ok ? 0 : 1;
}
