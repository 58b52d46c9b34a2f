// Taking lines over from other bills and paging a select-all bill list, against the stand-in
// on loopback. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_bill_import
//   build/release/bin/bench_bill_import
// - BM::importGoods of 6 bills x 100 rows x 5 details against 6 x 10 x 5 (each size's best of
//   7 rounds, the sizes in turn): at most 12 times as long, and one goods-record request per
//   new goods (not per detail or per bill).
// - appending page 250 of a select-all list (10,000 rows loaded) against page 25: at most 12x.
// Exits 1 when a limit is broken.
#include "model/bill/bill_list_model.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "standin_bill_goods_routes.h"
#include "standin_bill_list_routes.h"
#include "standin_bench.h"
#include "standin_server.h"
#include "util/firm_format.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
using BenchJson = nlohmann::ordered_json;

void importBenchGoods(standin::Server &server, int goods) {
    QList<BenchJson> rows;
    for (int g = 1; g <= goods; ++g) {
        BenchJson specs = BenchJson::array();
        for (int s = 0; s < 5; ++s)
            specs.push_back({{"id", g * 10 + s}, {"name", "规格"}, {"price", 10.0}, {"discount", 1.0}, {"unit_rate", 1.0}});
        rows << BenchJson{{"id", g}, {"name", "货品"}, {"unit_type", 2}, {"type", 0}, {"default_spec_id", g * 10},
                          {"default_spec_name", "规格"}, {"price", 10.0}, {"spec", specs}};
    }
    server.store().seed(QStringLiteral("bill_goods"), rows);
}

QList<BillImportData> importBenchBills(int rowsPerBill) {
    QList<BillImportData> bills;
    for (int b = 0; b < 6; ++b) {
        BillImportData bill;
        bill.id = b + 1;
        bill.typeId = BillType::SaleOrder;
        bill.cashMoney = 50;
        for (int r = 1; r <= rowsPerBill; ++r) {
            BillImportDataRow row;
            row.goodsId = r;
            row.goodsName = QStringLiteral("货品");
            row.orderQty = 5;
            for (int d = 0; d < 5; ++d) {
                BillImportDataRowDetail detail;
                detail.specId = r * 10 + d;
                detail.orderQty = 1;
                detail.price = 10;
                row.detail << detail;
            }
            bill.row << row;
        }
        bills << bill;
    }
    return bills;
}

double importBenchMs(standin::Server &server, int rowsPerBill, int *requests) {
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Sale;
    bill->warehouse.id = 1;
    const QList<BillImportData> bills = importBenchBills(rowsPerBill);
    server.clearRequests();
    QElapsedTimer t;
    t.start();
    QCoro::waitFor(bill->importGoods(bills));
    const double ms = double(t.nsecsElapsed()) / 1e6;
    *requests = int(server.requestsTo(QStringLiteral("bill/goods/info")).size());
    return ms;
}

double appendBenchMs(int page) {
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        BillListModel model;
        BillListData row;
        row.id = 1;
        row.typeId = BillType::Sale;
        row.isSelected = true;
        model.billList = QList<BillListData>(qsizetype(page - 1) * 40, row);
        model.page = page;
        model.multiSelect = true;
        model.selectAll = true;
        QElapsedTimer t;
        t.start();
        QCoro::waitFor(model.loadBillList(false));
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
        if (model.billList.size() != page * 40)
            std::abort();
    }
    return best;
}
} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    standin::Server server;
    if (!startStandinBenchSession(server, dir))
        return 1;
    standin::installBillGoodsRoutes(server);
    standin::installBillListRoutes(server);
    FirmData firm;
    firm.firmId = 1001;
    firm.admin = true;
    Firm::signIn(firm);
    firmFormat().decimalQty = 2;
    firmFormat().decimalPrice = 2;
    firmFormat().decimalTotal = 2;

    importBenchGoods(server, 100);
    int smallRequests = 0, largeRequests = 0;
    // Each size keeps its best of a few rounds, the sizes taken in turn, both warmed by the
    // rounds before: the small import lasts a few ms, and measured once (the large one cold,
    // the small one after a warm-up of its own) the ratio of the same code ran from 6.9 to 12.5.
    double small = 0, large = 0;
    bool requestsOk = true;
    for (int round = 0; round < 7; ++round) {
        const double s = importBenchMs(server, 10, &smallRequests);
        const double l = importBenchMs(server, 100, &largeRequests);
        requestsOk = requestsOk && smallRequests == 10 && largeRequests == 100;
        small = round == 0 ? s : std::min(small, s);
        large = round == 0 ? l : std::min(large, l);
    }
    std::printf("import 6 x 10 x 5: %.2f ms (%d goods requests), 6 x 100 x 5: %.2f ms (%d goods requests), ratio %.1f "
                "(limit 12)\n",
                small, smallRequests, large, largeRequests, large / small);

    QList<BenchJson> bills;
    for (int i = 1; i <= 10000; ++i)
        bills << BenchJson{{"id", i}, {"type_id", 4}, {"code", "XS"}, {"status", 0}, {"tp_id", 7}, {"rows", BenchJson::array()}};
    server.store().seed(QStringLiteral("bill_info"), bills);
    appendBenchMs(25); // warm-up
    const double page25 = appendBenchMs(25);
    const double page250 = appendBenchMs(250);
    std::printf("select-all list: append page 25 %.2f ms, page 250 %.2f ms, ratio %.1f (limit 12)\n", page25, page250,
                page250 / page25);

    const bool ok = large <= 12 * small && requestsOk && page250 <= 12 * page25;
    return ok ? 0 : 1;
}
