// The compact bill list and bill page: appending the 50th page of 40 bills against the 2nd
// (target ≤ 2×: rows already shown are not built again), and opening a saved goods bill of 300
// lines against 30 (the body built from the filled bill and painted once; target ≤ 12×), and
// one quantity typed on a draft of 300 lines against 30 (only that card and the totals are
// drawn again; target ≤ 2×).
// The list runs against the stand-in on loopback with no bills stored, so its first load is
// empty and every page is appended by hand. Run by hand:
//   cmake --preset release -DERP_BUILD_BENCH=ON && cmake --build build/release --target bench_bill_page
//   QT_QPA_PLATFORM=offscreen build/release/bin/bench_bill_page
// Exits 1 above a target.
#include "bench_verdict.h"
#include "entity/bill/bill_info_entity.h"
#include "model/bill/bill_info_body.h"
#include "model/bill/bill_model.h"
#include "model/bill/bill_model_total.h"
#include "model/config/firm.h"
#include "pages/bill/info/bill_normal_info.h"
#include "pages/bill/page/bill_list_page.h"
#include "standin_bench.h"
#include "standin_bill_list_routes.h"
#include "util/firm_format.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <utility>

namespace {
using BenchJson = nlohmann::ordered_json;

QList<BillListData> benchBillRows(int from, int count)
{
    QList<BillListData> rows;
    for (int i = from; i < from + count; ++i) {
        BillListData r;
        r.id = 10000 + i;
        r.typeId = i % 3 == 0 ? BillType::Purchase : BillType::Sale;
        r.status = i % 2;
        r.code = QStringLiteral("XS-%1").arg(i);
        r.tpName = QStringLiteral("客户%1").arg(i % 50);
        r.date = QStringLiteral("2026-05-01");
        r.createTime = QStringLiteral("2026-05-01 10:00:00");
        r.qty = 3;
        r.finalTotal = 99.5;
        r.summary = QStringLiteral("货品 x3");
        rows << r;
    }
    return rows;
}

BenchJson benchPageBill(int lines)
{
    BenchJson rows = BenchJson::array();
    for (int l = 0; l < lines; ++l) {
        BenchJson details = BenchJson::array();
        for (int s = 0; s < 3; ++s)
            details.push_back({{"id", l * 10 + s}, {"spec_id", 1}, {"color_id", s + 1}, {"unit_rate", 1.0},
                               {"qty", 2.0}, {"price", 12.5}, {"cart_price", 12.5}, {"total", 25.0},
                               {"cart_total", 25.0}, {"round", 0.0}, {"discount", 1.0}});
        rows.push_back({{"id", l + 1}, {"goods_id", 1000 + l}, {"goods_name", "货品"}, {"default_spec_id", 1},
                        {"whse_id", 1}, {"color_count", 3}, {"qty", 6.0}, {"details", details}});
    }
    return BenchJson{{"id", 1}, {"type_id", 4}, {"date", "2024-06-01"}, {"status", 1}, {"subject", BenchJson::array()},
                     {"rows", rows}};
}

BillInfoData benchBillData(int lines)
{
    const std::optional<BillInfoData> data = BillInfoDataFromJson(benchPageBill(lines));
    if (!data) {
        std::fprintf(stderr, "the bill does not read\n");
        std::exit(2);
    }
    return *data;
}

std::unique_ptr<BM> benchSale(const BillInfoData &data)
{
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Sale;
    bill->fillLoadedBill(data);
    return bill;
}

double benchOpenBill(int lines)
{
    const BillInfoData data = benchBillData(lines);
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        const std::unique_ptr<BM> bill = benchSale(data);
        BillHeadProvider head;
        BillBodyProvider body;
        BillFooterProvider footer;
        QElapsedTimer t;
        t.start();
        BillNormalInfo info(&head, &body, &footer, bill.get());
        info.resize(480, 900);
        QImage image(info.size(), QImage::Format_ARGB32);
        info.render(&image);
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}
// One quantity typed on the first line of a draft of that many lines, with its redraw.
double benchEditLine(int lines)
{
    const BillInfoData data = benchBillData(lines);
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        const std::unique_ptr<BM> bill = benchSale(data);
        bill->status = 0;
        BillHeadProvider head;
        BillBodyProvider body;
        BillFooterProvider footer;
        BillNormalInfo info(&head, &body, &footer, bill.get());
        info.resize(480, 900);
        QImage image(info.size(), QImage::Format_ARGB32);
        info.render(&image);
        // What the build left queued (layout requests, updates) is what an event loop would
        // already have handled before a key is typed; left queued, it grows with the lines
        // and every deleted widget scans it.
        QCoreApplication::sendPostedEvents();
        info.render(&image);
        BillGoodsCard *card = nullptr;
        for (BillGoodsCard *c : info.findChildren<BillGoodsCard *>())
            if (!card || c->index() < card->index())
                card = c;
        if (!card) {
            std::fprintf(stderr, "the bill shows no line\n");
            std::exit(2);
        }
        QElapsedTimer t;
        t.start();
        // What the card does on a typed quantity.
        BillCardText::setLineQty(*card->line(), 7 + run);
        BillTotals::refreshAfter(*bill, *card->line());
        info.lineEdited(card);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        info.render(&image);
        best = std::min(best, double(t.nsecsElapsed()) / 1e6);
    }
    return best;
}
// The first page, then 49 more appended; each append timed with the events it posts. Gives
// the ms of page 2 and of page 50.
std::pair<double, double> benchListPass()
{
    BillListPage page;
    page.resize(480, 800);
    page.show();
    for (int i = 0; i < 200 && page.model()->isLoading; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
    page.model()->billList = benchBillRows(0, 40);
    page.appendRows(0);
    QCoreApplication::processEvents();
    double second = 0, last = 0;
    for (int p = 1; p < 50; ++p) {
        const int old = int(page.model()->billList.size());
        page.model()->billList += benchBillRows(old, 40);
        QElapsedTimer t;
        t.start();
        page.appendRows(old);
        QCoreApplication::processEvents();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (p == 1)
            second = ms;
        if (p == 49)
            last = ms;
    }
    return {second, last};
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    standin::Server server;
    standin::installBillListRoutes(server);
    if (!startStandinBenchSession(server, dir)) {
        std::fprintf(stderr, "the stand-in did not start\n");
        return 2;
    }
    FirmData firm;
    firm.firmId = 1001;
    firm.viewCostPrice = true;
    firm.admin = true;
    Firm::signIn(firm);
    firmFormat().decimalTotal = 2;
    firmFormat().decimalQty = 2;

    // One append is tens of ms with its layout and paint, and a single pass varies by half
    // of that (the first appends of a process pay for caches), so the list is built three
    // times on fresh pages and the best page 2 and page 50 of the passes compared.
    double second = 1e300, last = 1e300;
    for (int pass = 0; pass < 3; ++pass) {
        const auto [p2, p50] = benchListPass();
        second = std::min(second, p2);
        last = std::min(last, p50);
    }
    const double listRatio = second > 0 ? last / second : 0;
    std::printf("bill list: page 2 %.2f ms, page 50 %.2f ms, ratio %.2f (target <= 2)\n", second, last, listRatio);

    const double small = benchOpenBill(30);
    const double large = benchOpenBill(300);
    const double openRatio = small > 0 ? large / small : 0;
    std::printf("bill page: 30 lines %.2f ms, 300 lines %.2f ms, ratio %.2f (target <= 12)\n", small, large, openRatio);

    const double editSmall = benchEditLine(30);
    const double editLarge = benchEditLine(300);
    const double editRatio = editSmall > 0 ? editLarge / editSmall : 0;
    std::printf("line edit: 30 lines %.2f ms, 300 lines %.2f ms, ratio %.2f (target <= 2)\n", editSmall, editLarge,
                editRatio);
    BenchVerdict verdict;
    verdict.within("bill list ratio", BenchVerdict::ratio(last, second), 2);
    verdict.within("bill page ratio", BenchVerdict::ratio(large, small), 12);
    verdict.within("line edit ratio", BenchVerdict::ratio(editLarge, editSmall), 2);
    return verdict.exitCode();
}
