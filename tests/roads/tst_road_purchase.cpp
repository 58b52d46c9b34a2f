// labels: integration gui
// The purchase road, driven through the whole program by keys against the stand-in with the
// demo firm: a purchase from a supplier made on the way through "没找到？", a goods the firm
// did not have typed into the grid, posted by its shortcut; the stock query then shows the
// goods with the bill's quantity and the supplier owes what the bill says.
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/form_routes.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/list/combo_selector.h"

#include <QtTest>

namespace tst_road_purchase {

class TstRoadPurchase : public QObject {
    Q_OBJECT
    roads::App m_app;

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }

    // Road 2: a purchase with a new supplier and a new goods typed in the grid.
    void purchaseWithNewSupplierAndNewGoods() {
        const QString supplierName = QStringLiteral("新达商贸");
        const QString goodsName = QStringLiteral("新品饮料");
        FormRoutes::goBillForm(1);
        GoodsBillForm *form = roads::shownGoodsBill(1);
        QVERIFY(form);
        QVERIFY(roads::settle(m_app.server()));
        m_app.activate();
        const auto selector = [form]() -> ComboSelector * {
            auto *c = form->findChild<ComboSupplier *>();
            return c && c->isVisible() ? c->selector() : nullptr;
        };
        // The purchase opens in its supplier field.
        QTRY_VERIFY(selector() && selector()->isAncestorOf(roads::focused()));
        roads::type(supplierName);
        QTRY_VERIFY_WITH_TIMEOUT(selector() && selector()->popupOpen() && !selector()->loading() &&
                                     selector()->searchText() == supplierName && selector()->rowWidgets().isEmpty() &&
                                     selector()->notFoundButton(),
                                 10000);
        roads::press(Qt::Key_Down);
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(selector()->notFoundButton()));
        roads::press(Qt::Key_Return);
        DialogRoute *record = roads::waitForDialog();
        QVERIFY(record);
        QTRY_VERIFY(roads::findByText(supplierName, record) || roads::shownTexts(record).contains(supplierName));
        QVERIFY(roads::settle(m_app.server()));
        // Esc on the new record asks before its input goes; Esc on the question keeps the record.
        roads::press(Qt::Key_Escape);
        DialogRoute *ask = roads::waitForDialog(10000, record);
        QVERIFY2(ask, "Esc on the supplier record asked nothing");
        const QStringList leaving = roads::shownTexts(ask);
        QVERIFY2(leaving.join(QLatin1Char('|')).contains(QStringLiteral("确认放弃输入的内容吗？")) &&
                     leaving.contains(QStringLiteral("放弃")) && leaving.contains(QStringLiteral("确定")),
                 qPrintable(leaving.join(QLatin1Char('|'))));
        roads::press(Qt::Key_Escape);
        QTRY_COMPARE(roads::topDialog(), record);
        QVERIFY(roads::waitForFocusIn(record));
        roads::press(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::topDialog(), 10000);
        QTRY_COMPARE(roads::storedWhere(m_app.server(), QStringLiteral("tp"), QStringLiteral("name"), supplierName).size(), 1);
        const qint64 supplierId = roads::storedWhere(m_app.server(), QStringLiteral("tp"), QStringLiteral("name"), supplierName)
                                      .first()
                                      .value("id", qint64(0));
        QTRY_COMPARE_WITH_TIMEOUT(form->bm->tp.id.value_or(0), supplierId, 10000);

        // The new goods: its name typed into the entry row, its unit, quantity and price.
        LatticeGrid *grid = roads::findGrid(form->grid(1));
        QVERIFY(grid);
        QVERIFY(roads::settle(m_app.server(), 200));
        const int entry = int(grid->stateManager().rows().size()) - 1;
        roads::clickCell(grid, entry, QStringLiteral("name"));
        QTRY_COMPARE(roads::currentField(grid), QStringLiteral("name"));
        roads::type(goodsName);
        QVERIFY(roads::settle(m_app.server(), 300));
        roads::press(Qt::Key_Return);
        const bool added = QTest::qWaitFor([&] { return form->bm->cartGoodsList.size() == 1; }, 30000);
        QVERIFY2(added,
                 qPrintable(roads::shownToast() + QStringLiteral(" | ") +
                            (roads::topDialog() ? roads::shownTexts(roads::topDialog()).join(' ') : QString()) +
                            QStringLiteral(" | ") + roads::currentField(grid) + QStringLiteral(" | ") +
                            roads::gridCells(grid).rows.value(entry).join(',')));
        QVERIFY(form->bm->cartGoodsList.first()->newGoods);
        QTRY_COMPARE_WITH_TIMEOUT(roads::currentField(grid), QStringLiteral("spec_name"), 10000);
        roads::type(QStringLiteral("瓶"));
        roads::press(Qt::Key_Return);
        QVERIFY(roads::pressUntil([&](QWidget *) { return roads::currentField(grid) == QLatin1String("sku_qty"); }));
        if (grid->stateManager().isEditing())
            roads::press(Qt::Key_A, Qt::ControlModifier);
        roads::type(QStringLiteral("24"));
        roads::press(Qt::Key_Return);
        QVERIFY(roads::pressUntil([&](QWidget *) { return roads::currentField(grid) == QLatin1String("sku_cart_price"); }));
        if (grid->stateManager().isEditing())
            roads::press(Qt::Key_A, Qt::ControlModifier);
        roads::type(QStringLiteral("2.5"));
        roads::press(Qt::Key_Return);
        QTRY_COMPARE(qRound64(form->bm->finalTotal * 100), qint64(6000));

        // Posted by the shortcut its button names; the questions answered by their default.
        roads::press(Qt::Key_S, Qt::AltModifier);
        QStringList asked;
        QVERIFY2(roads::answerUntilSaved(&asked), qPrintable(asked.join(QStringLiteral(" | "))));
        QVERIFY(roads::pressUntil([](QWidget *w) { return roads::shownText(w) == u"查看单据"; }));
        roads::press(Qt::Key_Return);
        QTRY_VERIFY(!roads::topDialog());
        const QList<roads::Json> saves = roads::sentBodies(m_app.server(), QStringLiteral("bill/info"));
        QVERIFY(!saves.isEmpty());
        const roads::Json body = saves.last();
        QCOMPARE(body.value("status", -1), 1);
        QCOMPARE(body.value("tp_id", qint64(0)), supplierId);
        QCOMPARE(body["goods"].size(), 1u);
        const qint64 goodsId = body["goods"][0].value("id", qint64(0));
        QVERIFY(goodsId > 0);

        // The stock query shows the goods with the bill's quantity, the supplier owes the bill.
        const roads::StockShown stock = roads::shownStock(m_app.server(), goodsName);
        QVERIFY(stock.found);
        QCOMPARE(stock.qty, QStringLiteral("24"));
        QCOMPARE(roads::storedRow(m_app.server(), QStringLiteral("tp"), QString::number(supplierId))->value("debt", 0.0),
                 60.0);
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadPurchase)
#include "tst_road_purchase.moc"

} // namespace tst_road_purchase
