// The row checks before a goods-bill save and the save body, for bills of 1,000 and 5,000
// rows, with the checked-row notice the form passes (toasts over a shown window). Prints ms for
// each, and the same checks with a toast for every row (how the notice was shown before) as the
// baseline; exits 1 when 5,000 rows take more than 6 times 1,000 rows with the form's notice.
// Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_goods_bill_checks
//   build/release/bin/bench_goods_bill_checks
#include "model/bill/bill_model.h"
#include "model/bill/cart_model.h"
#include "model/bill/goods_bill_checks.h"
#include "ui/util/toast_widget.h"
#include "util/firm_format.h"
#include "util/language.h"
#include "util/toast.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>
#include <functional>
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
    bill->typeId = BillType::Sale;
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

// A toast for every checked row.
void checksBenchToastPerRow(int n)
{
    Toast::show(ttArgs(QStringLiteral("正在检查第 %s 行数据..."), {QString::number(n)}));
}

double checksBenchRun(int n, const char *notice, const std::function<void(int)> &onRow)
{
    const QList<ChecksBenchJson> rows = checksBenchRows(n);
    std::unique_ptr<BM> bill = checksBenchBill(n);
    QElapsedTimer t;
    t.start();
    const GoodsBillSideCheck out = GoodsBillChecks::checkRows(BillType::Sale, false, rows, onRow);
    const ChecksBenchJson body = bill->billSaveBody(1, BillSaveParts{});
    const double ms = double(t.nsecsElapsed()) / 1e6;
    Toast::dismissAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the toasts go before the next run
    std::printf("%5d rows, %s: %.2f ms (noted %lld, body %zu keys)\n", n, notice, ms,
                qlonglong(out.zeroPriceRows.size()), body.size());
    return ms;
}
} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    firmFormat().decimalQty = 2;
    firmFormat().decimalTotal = 2;
    // The window the toasts are shown over, as the program's frame is.
    QWidget host;
    host.resize(1300, 900);
    host.show();
    ToastWidget::install();
    ToastWidget::setHost(&host);
    checksBenchRun(200, "form's notice", GoodsBillChecks::rowNotice()); // warm-up
    const double perRowSmall = checksBenchRun(1000, "toast per row", checksBenchToastPerRow);
    const double perRowLarge = checksBenchRun(5000, "toast per row", checksBenchToastPerRow);
    // A new notice per check, as the form takes one for each grid it checks.
    const double small = checksBenchRun(1000, "form's notice", GoodsBillChecks::rowNotice());
    const double large = checksBenchRun(5000, "form's notice", GoodsBillChecks::rowNotice());
    const bool linear = large <= 6 * small;
    std::printf("toast per row: 5,000 / 1,000 = %.2f\n", perRowSmall > 0 ? perRowLarge / perRowSmall : 0.0);
    std::printf("form's notice: 5,000 / 1,000 = %.2f (%s)\n", small > 0 ? large / small : 0.0,
                linear ? "linear" : "NOT linear");
    return linear ? 0 : 1;
}
