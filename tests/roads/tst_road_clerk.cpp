// labels: integration gui
// The clerk's roads, driven through the whole program by keys against the stand-in with the demo
// firm, signed in as its staff member who may not change sale prices: a price typed into a sale
// is refused with a word and lands nowhere.
#include "forms/bill/goods_bill_form.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QtTest>

namespace tst_road_clerk {

// The demo firm's staff member without the right to change sale prices.
const QString kClerk = QStringLiteral("13700000002");

class TstRoadClerk : public QObject {
    Q_OBJECT
    roads::App m_app;

private Q_SLOTS:
    void initTestCase() { m_app.start({.account = kClerk}); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // The clerk types a line (its code and quantity, paced or as a burst) and then a price: Enter
    // from the quantity stops on the price cell, the price is refused with "你没有权限修改单价！"
    // and reaches neither the price nor the cell after it.
    void priceRefusedWithAWord_data() {
        QTest::addColumn<bool>("burst");
        QTest::newRow("paced") << false;
        QTest::newRow("burst") << true;
    }
    void priceRefusedWithAWord() {
        QFETCH(bool, burst);
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("3"));
        if (QTest::currentTestFailed())
            return;
        LatticeGrid *grid = roads::goodsGrid(form);
        const QString price = roads::drawnCell(grid, 0, QStringLiteral("sku_cart_price"));
        const QString total = roads::drawnCell(grid, 0, QStringLiteral("sku_cart_total"));
        QTRY_COMPARE(roads::currentField(grid), QStringLiteral("sku_cart_price"));
        QCOMPARE(roads::currentRow(grid), 0);
        roads::type(QStringLiteral("9"));
        QVERIFY2(roads::waitForToast(QStringLiteral("你没有权限修改单价！")), qPrintable(roads::shownToast()));
        roads::press(Qt::Key_Return);
        QVERIFY(roads::settle(m_app.server(), 200));
        QCOMPARE(roads::drawnCell(grid, 0, QStringLiteral("sku_cart_price")), price);
        QCOMPARE(roads::drawnCell(grid, 0, QStringLiteral("sku_cart_total")), total);
        QCOMPARE(roads::gridCells(grid).cell(0, QStringLiteral("comment")), QString());
        QCOMPARE(form->bm->cartGoodsList.size(), 1);
        QCOMPARE(form->bm->cartGoodsList.first()->comment, QString());
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadClerk)
#include "tst_road_clerk.moc"

} // namespace tst_road_clerk
