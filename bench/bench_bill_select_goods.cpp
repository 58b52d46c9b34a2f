// The goods selection page with 100 and with 1,000 plain goods loaded: one "+" on the first row
// and the page's redraw until the footer shows the new quantity. Prints the median ms of 20
// presses for each size and their ratio (target at most 2: only the row and the footer should
// change).
#include "model/bill_model.h"
#include "model/firm.h"
#include "pages/bill/cart/bill_goods_pick_pages.h"
#include "util/firm_format.h"
#include "widgets/editor/qty_editor.h"
#include "widgets/button/ex_icon_button.h"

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

double medianPressMs(int goodsCount)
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
        QCoreApplication::processEvents();
        samples << t.nsecsElapsed() / 1e6;
    }
    std::sort(samples.begin(), samples.end());
    return samples.at(samples.size() / 2);
}

} // namespace benchselectgoods

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    FirmData record;
    record.viewCostPrice = true;
    Firm::signIn(record);
    firmFormat().decimalQty = 2;
    const double small = benchselectgoods::medianPressMs(100);
    const double large = benchselectgoods::medianPressMs(1000);
    std::printf("select goods '+' with 100 goods: %.2f ms\n", small);
    std::printf("select goods '+' with 1000 goods: %.2f ms\n", large);
    std::printf("ratio: %.2f (target <= 2)\n", small > 0 ? large / small : 0.0);
    return 0;
}
