// labels: integration gui
// Goods put on a purchase, driven through the whole program against the stand-in with the demo
// firm: a new goods made in the purchase's goods window with a purchase price and a retail price
// comes onto the bill at its purchase price, with its spec; a goods of the catalogue ticked in
// the window comes with the spec of its row and the price of the purchase level; a new name typed
// into the grid stays drawn in its cell, and a save without its spec names the row it stops at.
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/info/multi_select_goods_form.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/grid_editor.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/state_page/info_page_state.h"
#include "pages/base/goods/goods_edit_page.h"
#include "model/grid_editor_controller.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

namespace tst_road_purchase_goods {

using Json = nlohmann::ordered_json;

namespace {
// The bulb of the entry row that opens the goods window.
QWidget *goodsWindowBulb(LatticeGrid *grid)
{
    QWidget *bulb = nullptr;
    for (QWidget *w : grid->findChildren<QWidget *>())
        if (w->isVisible() && w->toolTip() == QStringLiteral("打开窗口，多选或新增货品"))
            bulb = w;
    return bulb;
}

// Types a price into the goods editor's price grid as a user does: the cell of the first spec
// under the level's column clicked, the figure typed and Enter.
void typePrice(GoodsEditPage *page, const QString &level, const QString &figure)
{
    QVERIFY(page);
    GridEditor *grid = nullptr;
    int column = -1;
    QTRY_VERIFY_WITH_TIMEOUT([&] {
        grid = nullptr;
        for (GridEditor *g : page->findChildren<GridEditor *>())
            if (g->isVisible())
                grid = g;
        column = -1;
        const QList<GridColumn> &cols = page->priceGrid().columns;
        for (int i = 0; i < cols.size(); ++i)
            if (GridEditor::splitTitle(cols[i].title).first == level)
                column = i;
        return grid && column > 0 && page->priceGrid().rows.size() > 1;
    }(), 15000);
    const QRect cell = grid->cellRect(1, column);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTRY_VERIFY(grid->cellEditor() && grid->cellEditor()->isVisible());
    roads::click(grid->cellEditor());
    QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(grid->cellEditor()));
    roads::press(Qt::Key_A, Qt::ControlModifier);
    roads::type(figure);
    roads::press(Qt::Key_Return);
    QTRY_COMPARE(page->priceGrid().value(page->priceGrid().rows[1].key, page->priceGrid().columns[column].key),
                 figure.toDouble());
}

// The goods editor's name field, once the editor is on screen.
QWidget *goodsNameField()
{
    auto *item = qobject_cast<ItemEditor *>(roads::findByName(QStringLiteral("field_品名")));
    return item && item->editor() ? item->editor()->field() : nullptr;
}
} // namespace

class TstRoadPurchaseGoods : public QObject {
    Q_OBJECT
    roads::App m_app;

    GoodsBillForm *openPurchase()
    {
        m_app.openFromMenu(QStringLiteral("进货"), QStringLiteral("进货单"));
        GoodsBillForm *form = roads::shownGoodsBill(1);
        if (!form)
            return nullptr;
        m_app.activate();
        roads::pickPartner(m_app.server(), form, QStringLiteral("宏达"), QStringLiteral("宏达食品厂"));
        if (QTest::currentTestFailed())
            return nullptr;
        return form;
    }

    // The goods window from the bulb of the entry row, once its goods grid has rows.
    MultiSelectGoodsForm *openGoodsWindow(GoodsBillForm *form, QPointer<DialogRoute> *route)
    {
        LatticeGrid *grid = roads::goodsGrid(form);
        if (!grid)
            return nullptr;
        QWidget *bulb = nullptr;
        if (!QTest::qWaitFor([&] { return (bulb = goodsWindowBulb(grid)) != nullptr; }, 10000))
            return nullptr;
        roads::click(bulb);
        *route = roads::waitForDialog();
        if (!*route)
            return nullptr;
        auto *picker = (*route)->findChild<MultiSelectGoodsForm *>();
        if (!picker)
            return nullptr;
        LatticeGrid *goods = roads::findGrid(picker->goodsGrid());
        if (!goods || !QTest::qWaitFor([&] { return !roads::gridCells(goods).rows.isEmpty(); }, 15000))
            return nullptr;
        if (!roads::settle(m_app.server()))
            return nullptr;
        return picker;
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup()
    {
        roads::setTyping(roads::Typing::paced);
        m_app.server().clearFaults();
        m_app.closeScreens();
    }

    // A new goods made in the goods window with the purchase price 9 and the retail price 15
    // comes onto the purchase at 9, with its unit's spec, and is stored so.
    void newGoodsFromTheGoodsWindowComesAtItsPurchasePrice_data() { roads::typingWays(); }
    void newGoodsFromTheGoodsWindowComesAtItsPurchasePrice()
    {
        roads::useTyping();
        const bool burst = roads::typing() == roads::Typing::burst;
        const QString goodsName = burst ? QStringLiteral("十字螺丝刀") : QStringLiteral("一字螺丝刀");
        GoodsBillForm *form = openPurchase();
        QVERIFY(form);
        LatticeGrid *grid = roads::goodsGrid(form);
        QVERIFY(grid);
        QPointer<DialogRoute> window;
        MultiSelectGoodsForm *picker = openGoodsWindow(form, &window);
        QVERIFY2(picker, "the bulb opened no goods window with rows");

        roads::click(picker->findChild<QWidget *>(QStringLiteral("multiNew")));
        QVERIFY2(QTest::qWaitFor([] { return goodsNameField() != nullptr; }, 15000), "no goods editor came");
        QPointer<GoodsEditPage> page;
        for (QWidget *w = goodsNameField(); w && !page; w = w->parentWidget())
            page = qobject_cast<GoodsEditPage *>(w);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(page->partsLoaded(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        roads::click(goodsNameField());
        QTRY_COMPARE(roads::focused(), goodsNameField());
        if (burst)
            roads::burst(goodsName);
        else
            roads::type(goodsName);
        typePrice(page, QStringLiteral("零售价"), QStringLiteral("15"));
        typePrice(page, QStringLiteral("进货价"), QStringLiteral("9"));
        if (QTest::currentTestFailed())
            return;
        roads::click(goodsNameField());
        roads::press(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!page, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(
            roads::storedWhere(m_app.server(), QStringLiteral("goods_info"), QStringLiteral("name"), goodsName).size(), 1,
            10000);
        QVERIFY(window && picker);
        QTRY_COMPARE_WITH_TIMEOUT(picker->count(), qint64(1), 15000);
        roads::click(picker->findChild<QWidget *>(QStringLiteral("multiSave")));
        QTRY_VERIFY_WITH_TIMEOUT(!window || window->isClosed(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(form->bm->cartGoodsList.size(), 1, 15000);
        QVERIFY(roads::settle(m_app.server()));

        // The line shows the goods' spec and its purchase price, as drawn.
        const CartGoods *line = form->bm->cartGoodsList.first();
        QCOMPARE(line->name, goodsName);
        QCOMPARE(line->itemList.size(), 1);
        const QString spec = line->itemList.first()->nameMap.value(SkuKey::spec);
        QVERIFY2(!spec.isEmpty(), "the line has no spec");
        const int row = roads::gridCells(grid).column(QStringLiteral("name")).indexOf(goodsName);
        QVERIFY(row >= 0);
        QCOMPARE(roads::drawnCell(grid, row, QStringLiteral("spec_name")), spec);
        QCOMPARE(roads::drawnCell(grid, row, QStringLiteral("sku_cart_price")), QStringLiteral("9"));
        QCOMPARE(line->itemList.first()->cartPrice, 9.0);

        // Posted without a question about the price; the stored line holds both.
        QStringList asked;
        const QString code = roads::postAndLeave(form, QStringLiteral("退出"), &asked);
        QVERIFY2(!code.isEmpty(), qPrintable(asked.join(QStringLiteral(" | "))));
        for (const QString &q : std::as_const(asked))
            QVERIFY2(!q.contains(QStringLiteral("没有输入单价")), qPrintable(q));
        const Json bill = roads::storedBill(m_app.server(), code);
        const Json rows = bill.value("rows", Json::array());
        QCOMPARE(rows.size(), 1u);
        const Json detail = rows[0].value("details", Json::array()).at(0);
        QCOMPARE(detail.value("cart_price", 0.0), 9.0);
        QCOMPARE(QString::fromStdString(detail.value("spec_name", std::string())), spec);
    }

    // A goods of the catalogue found in the goods window by its name and ticked comes with the
    // spec, colour and size of its row and the goods' purchase price (the T-shirt's 29.5, not
    // its retail 59).
    void catalogueGoodsFromTheGoodsWindowComeAtThePurchasePrice_data() { roads::typingWays(); }
    void catalogueGoodsFromTheGoodsWindowComeAtThePurchasePrice()
    {
        roads::useTyping();
        GoodsBillForm *form = openPurchase();
        QVERIFY(form);
        LatticeGrid *grid = roads::goodsGrid(form);
        QVERIFY(grid);
        QPointer<DialogRoute> window;
        MultiSelectGoodsForm *picker = openGoodsWindow(form, &window);
        QVERIFY2(picker, "the bulb opened no goods window with rows");
        LatticeGrid *goods = roads::findGrid(picker->goodsGrid());
        QVERIFY(goods);

        QWidget *search = picker->searchEditor()->editor()->field();
        roads::click(search);
        QTRY_COMPARE(roads::focused(), search);
        if (roads::typing() == roads::Typing::burst)
            roads::burst(QStringLiteral("T恤"));
        else
            roads::type(QStringLiteral("T恤"));
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            const QStringList names = roads::gridCells(goods).column(QStringLiteral("name"));
            return !names.isEmpty() && names.count(QStringLiteral("T恤")) == names.size();
        }(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        // One row per colour and size, each naming its spec.
        const roads::GridCells rows = roads::gridCells(goods);
        QCOMPARE(rows.rows.size(), 9);
        QCOMPARE(roads::drawnCell(goods, 0, QStringLiteral("spec_name")), QStringLiteral("件"));
        roads::clickCell(goods, 0, QStringLiteral("name"));
        roads::press(Qt::Key_Space);
        QTRY_COMPARE_WITH_TIMEOUT(picker->count(), qint64(1), 10000);
        roads::press(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!window || window->isClosed(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(form->bm->cartGoodsList.size(), 1, 15000);
        QVERIFY(roads::settle(m_app.server()));

        const CartGoods *line = form->bm->cartGoodsList.first();
        QCOMPARE(line->name, QStringLiteral("T恤"));
        QCOMPARE(line->itemList.size(), 1);
        const GoodsSku *sku = line->itemList.first().get();
        QCOMPARE(sku->nameMap.value(SkuKey::spec), QStringLiteral("件"));
        QVERIFY(!sku->nameMap.value(SkuKey::colour).isEmpty());
        QVERIFY(!sku->nameMap.value(SkuKey::size).isEmpty());
        QCOMPARE(sku->cartPrice, 29.5);
        const int row = roads::gridCells(grid).column(QStringLiteral("name")).indexOf(QStringLiteral("T恤"));
        QVERIFY(row >= 0);
        QCOMPARE(roads::drawnCell(grid, row, QStringLiteral("spec_name")), QStringLiteral("件"));
        QCOMPARE(roads::drawnCell(grid, row, QStringLiteral("sku_cart_price")), QStringLiteral("29.5"));
    }

    // A new name typed into the grid and Enter: the name stays drawn in its cell and the spec
    // cell takes the keys; saved without a spec, the save says so and puts the cursor on that
    // row's spec.
    void newNameTypedInTheGridStaysAndTheSaveStopsAtItsRow_data() { roads::typingWays(); }
    void newNameTypedInTheGridStaysAndTheSaveStopsAtItsRow()
    {
        roads::useTyping();
        const bool burst = roads::typing() == roads::Typing::burst;
        const QString goodsName = burst ? QStringLiteral("新品苏打水") : QStringLiteral("新品柠檬水");
        GoodsBillForm *form = openPurchase();
        QVERIFY(form);
        LatticeGrid *grid = roads::goodsGrid(form);
        QVERIFY(grid);
        QVERIFY(roads::settle(m_app.server(), 200));
        // A goods of the catalogue first, so that the new goods is not the first row.
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("2"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(roads::settle(m_app.server()));
        if (grid->stateManager().isEditing())
            roads::press(Qt::Key_Escape);
        const int entry = int(grid->stateManager().rows().size()) - 1;
        roads::clickCell(grid, entry, QStringLiteral("name"));
        QTRY_COMPARE(roads::currentField(grid), QStringLiteral("name"));
        if (burst) {
            roads::burst(goodsName + u'\r');
        } else {
            roads::type(goodsName);
            QVERIFY(roads::settle(m_app.server(), 300));
            roads::press(Qt::Key_Return);
        }
        QTRY_COMPARE_WITH_TIMEOUT(form->bm->cartGoodsList.size(), 2, 15000);
        QVERIFY(form->bm->cartGoodsList.last()->newGoods);
        QVERIFY(roads::settle(m_app.server(), 300));
        QTRY_COMPARE_WITH_TIMEOUT(roads::currentField(grid), QStringLiteral("spec_name"), 10000);
        QCOMPARE(roads::currentRow(grid), entry);
        // The name is drawn, with the mark of a new goods after it.
        QTRY_VERIFY2_WITH_TIMEOUT(roads::drawnCell(grid, entry, QStringLiteral("name")).startsWith(goodsName),
                                  qPrintable(roads::drawnCell(grid, entry, QStringLiteral("name"))), 5000);

        // Saved with the spec left empty: the message, and the cursor on that row's spec.
        if (grid->stateManager().isEditing())
            roads::press(Qt::Key_Escape);
        QTRY_VERIFY2_WITH_TIMEOUT(roads::drawnCell(grid, entry, QStringLiteral("name")).startsWith(goodsName),
                                  qPrintable(roads::drawnCell(grid, entry, QStringLiteral("name"))), 5000);
        const qsizetype saves = roads::sentBodies(m_app.server(), QStringLiteral("bill/info")).size();
        roads::postBill(form);
        QVERIFY2(roads::waitForToast(QStringLiteral("本行货品没有输入规格名称，请输入")), qPrintable(roads::shownToast()));
        QTRY_COMPARE_WITH_TIMEOUT(roads::currentField(grid), QStringLiteral("spec_name"), 10000);
        QCOMPARE(roads::currentRow(grid), entry);
        // The row is still there with its name; nothing went to the service.
        QVERIFY(roads::drawnCell(grid, entry, QStringLiteral("name")).startsWith(goodsName));
        QVERIFY(!roads::topDialog());
        QCOMPARE(roads::sentBodies(m_app.server(), QStringLiteral("bill/info")).size(), saves);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadPurchaseGoods)
#include "tst_road_purchase_goods.moc"

} // namespace tst_road_purchase_goods
