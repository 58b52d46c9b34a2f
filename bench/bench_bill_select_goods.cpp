// The goods selection page with 100 and with 1,000 plain goods loaded: one "+" on the first row
// and the page's redraw until the footer shows the new quantity. Prints the median ms of 20
// presses for each size and their ratio (target at most 2: only the row and the footer should
// change). The page asks the stand-in on loopback for its goods, a page at a time as the list
// is scrolled to its end, and for its class list; every request is counted with its answer.
// Exits 1 past the bound, when a press does not reach the footer or a look-up is not answered.
#include "bench_verdict.h"
#include "model/bill/bill_model.h"
#include "model/config/firm.h"
#include "pages/bill/cart/bill_goods_pick_pages.h"
#include "util/firm_format.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/button/ex_icon_button.h"
#include "standin_bench.h"
#include "standin_bill_goods_routes.h"
#include "standin_catalogue_routes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace benchselectgoods {

// The records the stand-in lists ("bill/goods/list") and answers "bill/goods/info" with.
QList<nlohmann::ordered_json> standinGoods(int goodsCount)
{
    QList<nlohmann::ordered_json> goods;
    for (int i = 0; i < goodsCount; ++i) {
        const qint64 id = 1000 + i;
        goods << nlohmann::ordered_json{{"id", id}, {"name", QStringLiteral("货品%1").arg(id).toStdString()},
                                        {"code", QStringLiteral("G%1").arg(id).toStdString()}, {"unit_name", "个"},
                                        {"default_spec_id", id * 10}, {"price", 2.0}, {"stock_qty", 100.0},
                                        {"spec_list", nlohmann::ordered_json::array({{{"id", id * 10}, {"name", "个"},
                                                                                      {"unit_rate", 1.0}, {"price", 2.0}}})}};
    }
    return goods;
}

// What the window's loop does after a press: every posted event, the deletions among them
// (the replaced row is deleted later; left queued, each new post would search past them all).
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Turns the loop until `done` or the time is up.
bool turnUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The page opened over the stand-in's `goodsCount` goods, every page of them loaded as the
// user loads them: by scrolling to the end of the list until the stand-in has no more.
double medianPressMs(standin::Server &server, int goodsCount, bool *reached)
{
    server.store().seed(QStringLiteral("bill_goods"), standinGoods(goodsCount));
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = BillType::Sale;
    bill->tp.id = 7;
    bill->warehouse.id = 1;
    bill->warehouse.name = QStringLiteral("总仓");
    BillSelectGoodsPage page(bill.get(), false);
    page.resize(480, 800);
    page.show();
    const auto loaded = [&] { return !page.model().loading && !page.rowWidgets().isEmpty(); };
    QScrollArea *scroll = nullptr;
    if (turnUntil(loaded))
        for (QScrollArea *s : page.findChildren<QScrollArea *>())
            if (s->widget() && s->widget()->isAncestorOf(page.rowWidgets().first()))
                scroll = s;
    if (!scroll) {
        std::printf("FAILED: the page with %d goods shows no rows from the stand-in\n", goodsCount);
        *reached = false;
        return 0;
    }
    while (!page.model().noMore) {
        const qsizetype before = page.model().rows.size();
        turnUntil([&] { return page.rowWidgets().size() == page.model().rows.size(); });
        // The rows are shown a few a turn, so the list grows under the thumb: keep it at the
        // end, as the user's flick does, until the next page has come.
        QScrollBar *bar = scroll->verticalScrollBar();
        if (!turnUntil([&] {
                if (page.model().noMore || (loaded() && page.model().rows.size() > before))
                    return true;
                bar->setValue(bar->maximum());
                return false;
            }))
            break;
    }
    if (page.model().rows.size() != goodsCount) {
        std::printf("FAILED: %lld of the stand-in's %d goods reached the page\n", qint64(page.model().rows.size()),
                    goodsCount);
        *reached = false;
        return 0;
    }
    settle();
    QList<double> samples;
    for (int press = 0; press < 20; ++press) {
        auto *editor = page.rowWidgets().first()->findChild<QtyEditor *>(QStringLiteral("rowQty"));
        auto *footer = page.findChild<QLabel *>(QStringLiteral("sumQty"));
        const QString before = footer->property("plain").toString();
        QElapsedTimer t;
        t.start();
        QTest::mouseClick(editor->plusButton(), Qt::LeftButton);
        while (footer->property("plain").toString() == before && t.elapsed() < 5000)
            QCoreApplication::processEvents();
        settle();
        samples << t.nsecsElapsed() / 1e6;
        if (footer->property("plain").toString() == before)
            *reached = false;
    }
    std::sort(samples.begin(), samples.end());
    return samples.at(samples.size() / 2);
}

} // namespace benchselectgoods

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QTemporaryDir dir;
    standin::Server server;
    standin::installBillGoodsRoutes(server);
    standin::installCatalogueRoutes(server);
    if (!startStandinBenchSession(server, dir)) {
        std::printf("FAILED: the stand-in does not start\n");
        return 1;
    }
    FirmData record;
    record.firmId = 1;
    record.userId = 1;
    record.viewCostPrice = true;
    Firm::signIn(record);
    firmFormat().decimalQty = 2;
    bool reached = true;
    const double small = benchselectgoods::medianPressMs(server, 100, &reached);
    const double large = benchselectgoods::medianPressMs(server, 1000, &reached);
    std::printf("select goods '+' with 100 goods: %.2f ms\n", small);
    std::printf("select goods '+' with 1000 goods: %.2f ms\n", large);
    std::printf("ratio: %.2f (target <= 2)\n", small > 0 ? large / small : 0.0);
    BenchVerdict verdict;
    verdict.step("every press reached the footer", reached);
    verdict.within("'+' ratio 1000 / 100 goods", BenchVerdict::ratio(large, small), 2);
    int asked = 0, answered = 0, lists = 0;
    for (const standin::Request &r : server.requests()) {
        ++asked;
        lists += r.path == QLatin1String("bill/goods/list") ? 1 : 0;
        answered += r.verdict == QLatin1String("ok") ? 1 : 0;
        if (r.verdict != QLatin1String("ok"))
            std::printf("not answered: %s %s (%s)\n", qPrintable(r.method), qPrintable(r.path), qPrintable(r.verdict));
    }
    std::printf("requests: %d asked (%d pages of goods), %d answered by the stand-in\n", asked, lists, answered);
    // 100 and 1,000 goods at 30 a page: 4 and 34 pages asked at the least.
    verdict.step("the goods pages asked of the stand-in", lists >= 38);
    verdict.step("every look-up answered by the stand-in", asked > 0 && answered == asked);
    return verdict.exitCode();
}
