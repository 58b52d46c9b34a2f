// The goods selection page with 100 and with 1,000 plain goods loaded: one "+" on the first row
// and the page's redraw until the footer shows the new quantity. Prints the median ms of 20
// presses for each size and their ratio (target at most 2: only the row and the footer should
// change). The goods records and the class list are answered by the stand-in on loopback.
// Exits 1 past the bound, when a press does not reach the footer or a look-up is not answered.
#include "bench_verdict.h"
#include "model/bill_model.h"
#include "model/firm.h"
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
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <memory>

namespace benchselectgoods {

BillGoodsData plainGoods(qint64 id)
{
    BillGoodsData g;
    g.id = id;
    g.code = QStringLiteral("G%1").arg(id);
    g.name = QStringLiteral("货品%1").arg(id);
    g.unitName = QStringLiteral("个");
    g.defaultSpecId = id * 10;
    g.defaultSpecName = QStringLiteral("个");
    g.price = 2;
    g.stockQty = 100;
    return g;
}

// The records the stand-in answers "bill/goods/info" with: the goods of plainGoods.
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

double medianPressMs(int goodsCount, bool *reached)
{
    std::unique_ptr<BM> bill(BM::newBill());
    bill->typeId = 4;
    bill->tp.id = 7;
    bill->warehouse.id = 1;
    bill->warehouse.name = QStringLiteral("总仓");
    BillSelectGoodsPage page(bill.get(), false);
    page.resize(480, 800);
    for (int i = 0; i < goodsCount; ++i)
        page.model().rows << plainGoods(1000 + i);
    page.model().noMore = true;
    // Two flips of the side bar draw the loaded rows without asking the server.
    page.toggleSideClass();
    page.toggleSideClass();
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
    server.store().seed(QStringLiteral("bill_goods"), benchselectgoods::standinGoods(1000));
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
    const double small = benchselectgoods::medianPressMs(100, &reached);
    const double large = benchselectgoods::medianPressMs(1000, &reached);
    std::printf("select goods '+' with 100 goods: %.2f ms\n", small);
    std::printf("select goods '+' with 1000 goods: %.2f ms\n", large);
    std::printf("ratio: %.2f (target <= 2)\n", small > 0 ? large / small : 0.0);
    BenchVerdict verdict;
    verdict.step("every press reached the footer", reached);
    verdict.within("'+' ratio 1000 / 100 goods", BenchVerdict::ratio(large, small), 2);
    int asked = 0, answered = 0;
    for (const standin::Request &r : server.requests()) {
        ++asked;
        answered += r.verdict == QLatin1String("ok") ? 1 : 0;
        if (r.verdict != QLatin1String("ok"))
            std::printf("not answered: %s %s (%s)\n", qPrintable(r.method), qPrintable(r.path), qPrintable(r.verdict));
    }
    std::printf("requests: %d asked, %d answered by the stand-in\n", asked, answered);
    verdict.step("every look-up answered by the stand-in", answered == asked);
    return verdict.exitCode();
}
