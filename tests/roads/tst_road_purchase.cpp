// labels: integration gui
// The purchase road, driven through the whole program by keys against the stand-in with the
// demo firm: a purchase from a supplier made on the way through "没找到？", a goods the firm
// did not have typed into the grid, posted by its shortcut; the stock query then shows the
// goods with the bill's quantity and the supplier owes what the bill says.
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/goods_bill_overlay.h"
#include "model/bill/goods_bill_overlay_model.h"
#include "forms/bill/info/multi_select_goods_form.h"
#include "widgets/editor/item_editor.h"
#include "widgets/state_page/info_page_state.h"
#include "nav/form_routes.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/list/combo_selector.h"

#include <QScopeGuard>
#include <QtTest>

namespace tst_road_purchase {

class TstRoadPurchase : public QObject {
    Q_OBJECT
    roads::App m_app;

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // Road 2: a purchase with a new supplier and a new goods typed in the grid (typed as a person
    // does, and as a burst of the name and its Enter).
    void purchaseWithNewSupplierAndNewGoods_data() {
        QTest::addColumn<bool>("burst");
        QTest::addColumn<QString>("supplierName");
        QTest::addColumn<QString>("goodsName");
        QTest::newRow("paced") << false << QStringLiteral("新达商贸") << QStringLiteral("新品饮料");
        QTest::newRow("burst") << true << QStringLiteral("新源商贸") << QStringLiteral("新品果汁");
    }
    void purchaseWithNewSupplierAndNewGoods() {
        QFETCH(bool, burst);
        QFETCH(QString, supplierName);
        QFETCH(QString, goodsName);
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
        const auto paced = qScopeGuard([] { roads::setTyping(roads::Typing::paced); });
        m_app.openFromMenu(QStringLiteral("进货"), QStringLiteral("进货单"));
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
        if (burst) {
            roads::burst(goodsName + u'\r');
        } else {
            roads::type(goodsName);
            QVERIFY(roads::settle(m_app.server(), 300));
            roads::press(Qt::Key_Return);
        }
        const bool added = QTest::qWaitFor([&] { return form->bm->cartGoodsList.size() == 1; }, 30000);
        QVERIFY2(added,
                 qPrintable(roads::shownToast() + QStringLiteral(" | ") +
                            (roads::topDialog() ? roads::shownTexts(roads::topDialog()).join(' ') : QString()) +
                            QStringLiteral(" | ") + roads::currentField(grid) + QStringLiteral(" | ") +
                            roads::gridCells(grid).rows.value(entry).join(',')));
        QVERIFY(form->bm->cartGoodsList.first()->newGoods);
        QTRY_COMPARE_WITH_TIMEOUT(roads::currentField(grid), QStringLiteral("spec_name"), 10000);
        // The row keeps the typed name and says it is a new goods.
        QCOMPARE(roads::gridCells(grid).cell(entry, QStringLiteral("name")), goodsName);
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

    // A new goods typed by its name and Enter while the service is slow to say it is new, and
    // the spec, quantity and price typed on without a wait, as a scanner or a fast typist on a
    // slow till does: each key lands in its cell, in the order typed, also those typed while
    // the line appears and the keys that mend a figure.
    void keysTypedOnWhileANewGoodsIsLookedUp_data() {
        QTest::addColumn<QString>("duringLookUp");
        QTest::addColumn<QString>("asTheLineAppears");
        QTest::newRow("spec during the look-up, figures as the line appears")
            << QStringLiteral("瓶\r") << QStringLiteral("25\b4\r2.5\r");
        QTest::newRow("all during the look-up, a figure mended")
            << QStringLiteral("瓶\r25\b4\r2.5\r") << QString();
    }
    void keysTypedOnWhileANewGoodsIsLookedUp() {
        QFETCH(QString, duringLookUp);
        QFETCH(QString, asTheLineAppears);
        const QString goodsName = QStringLiteral("新品汽水");
        m_app.openFromMenu(QStringLiteral("进货"), QStringLiteral("进货单"));
        GoodsBillForm *form = roads::shownGoodsBill(1);
        QVERIFY(form);
        m_app.activate();
        roads::pickPartner(m_app.server(), form, QStringLiteral("宏达"), QStringLiteral("宏达食品厂"));
        if (QTest::currentTestFailed())
            return;
        LatticeGrid *grid = roads::goodsGrid(form);
        QVERIFY(grid);
        QVERIFY(roads::settle(m_app.server(), 200));
        const int entry = int(grid->stateManager().rows().size()) - 1;
        roads::clickCell(grid, entry, QStringLiteral("name"));
        QTRY_COMPARE(roads::currentField(grid), QStringLiteral("name"));

        standin::Fault late;
        late.kind = standin::Fault::Kind::Stall;
        late.path = QStringLiteral("base/goods/code_name");
        late.delayMs = 400;
        m_app.server().addFault(late);
        const auto cleared = qScopeGuard([this] { m_app.server().clearFaults(); });
        roads::burst(goodsName + u'\r' + duringLookUp);
        QVERIFY2(QTest::qWaitFor([&] { return form->bm->cartGoodsList.size() == 1; }, 15000),
                 qPrintable(roads::shownToast()));
        if (!asTheLineAppears.isEmpty())
            roads::burst(asTheLineAppears);

        QTRY_COMPARE_WITH_TIMEOUT(qRound64(form->bm->finalTotal * 100), qint64(6000), 10000);
        QVERIFY(roads::settle(m_app.server(), 300));
        const CartGoods *line = form->bm->cartGoodsList.first();
        QVERIFY(line->newGoods);
        QCOMPARE(line->name, goodsName);
        QCOMPARE(roads::gridCells(grid).cell(entry, QStringLiteral("spec_name")), QStringLiteral("瓶"));
        QCOMPARE(roads::gridCells(grid).cell(entry, QStringLiteral("sku_qty")), QStringLiteral("24"));
        QCOMPARE(qRound64(form->bm->finalTotal * 100), qint64(6000));
    }

    // A new goods added from the purchase's goods window: the bulb of the entry row opens it, its
    // rows name their goods, its "新增货品" opens the goods editor; the goods saved there is
    // ticked in the window, and "保存所选" puts it on the bill.
    void newGoodsFromTheGoodsWindow() {
        const QString goodsName = QStringLiteral("螺丝刀");
        m_app.openFromMenu(QStringLiteral("进货"), QStringLiteral("进货单"));
        GoodsBillForm *form = roads::shownGoodsBill(1);
        QVERIFY(form);
        m_app.activate();
        roads::pickPartner(m_app.server(), form, QStringLiteral("宏达"), QStringLiteral("宏达食品厂"));
        if (QTest::currentTestFailed())
            return;
        LatticeGrid *grid = roads::goodsGrid(form);
        QVERIFY(grid);
        QVERIFY(roads::settle(m_app.server(), 200));
        QWidget *bulb = nullptr;
        QTRY_VERIFY([&] {
            for (QWidget *w : grid->findChildren<QWidget *>())
                if (w->isVisible() && w->toolTip() == QStringLiteral("打开窗口，多选或新增货品"))
                    bulb = w;
            return bulb != nullptr;
        }());
        // The line's icon and the picker's icon cells are drawn in the icon font.
        QCOMPARE(roads::iconCodesShownAsText(grid), QStringList());
        roads::click(bulb);
        QPointer<DialogRoute> window = roads::waitForDialog();
        QVERIFY(window);
        MultiSelectGoodsForm *picker = window->findChild<MultiSelectGoodsForm *>();
        QVERIFY(picker);
        LatticeGrid *goods = roads::findGrid(picker->goodsGrid());
        QVERIFY(goods);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::gridCells(goods).rows.isEmpty(), 15000);
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(roads::iconCodesShownAsText(picker), QStringList());
        // Every row names its goods, as the list has them.
        const QStringList names = roads::gridCells(goods).column(QStringLiteral("name"));
        QTRY_COMPARE(roads::drawnColumn(goods, QStringLiteral("name"), int(std::min<qsizetype>(names.size(), 5))),
                     names.mid(0, 5));

        // The editor's attributes answer late, as on a slow line: the name is typed meanwhile,
        // and the body the answer builds again keeps the keyboard where the typing was.
        standin::Fault late;
        late.kind = standin::Fault::Kind::Stall;
        late.path = QStringLiteral("base/attr/list");
        m_app.server().addFault(late); // held until released
        const auto cleared = qScopeGuard([this] { m_app.server().clearFaults(); });
        roads::click(picker->findChild<QWidget *>(QStringLiteral("multiNew")));
        const auto nameField = []() -> QWidget * {
            auto *item = qobject_cast<ItemEditor *>(roads::findByName(QStringLiteral("field_品名")));
            return item && item->editor() ? item->editor()->field() : nullptr;
        };
        QVERIFY2(QTest::qWaitFor([&] { return nameField() != nullptr; }, 15000), "no goods editor came");
        QPointer<InfoPageState> page;
        for (QWidget *w = nameField(); w && !page; w = w->parentWidget())
            page = qobject_cast<InfoPageState *>(w);
        QVERIFY(page);
        const QPointer<QWidget> field = nameField();
        QVERIFY(field);
        roads::click(field);
        QTRY_COMPARE(roads::focused(), field.data());
        QTRY_VERIFY_WITH_TIMEOUT(m_app.server().heldAnswers() > 0, 10000);
        // The answer comes mid-word: the rest is typed on without a wait.
        const qsizetype half = goodsName.size() / 2;
        roads::type(goodsName.left(half));
        m_app.server().releaseStalled();
        roads::type(goodsName.mid(half));
        QVERIFY(roads::settle(m_app.server(), 300));
        QTRY_VERIFY_WITH_TIMEOUT(!page || page->partsLoaded(), 15000);
        QVERIFY2(nameField() && roads::focused() == nameField(),
                 roads::focused() ? roads::focused()->metaObject()->className() : "no widget has the focus");
        auto *nameEditor = qobject_cast<ItemEditor *>(roads::findByName(QStringLiteral("field_品名")));
        QVERIFY(nameEditor && nameEditor->editor());
        QCOMPARE(nameEditor->editor()->controller()->text(), goodsName);
        roads::press(Qt::Key_S, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(!page, 15000);
        // The stand-in stores the goods; the window ticks it.
        const auto storedNames = [&] {
            QStringList names;
            for (const Json &row : roads::stored(m_app.server(), QStringLiteral("goods_info")))
                names << QString::fromStdString(row.value("name", std::string()));
            return QStringLiteral("goods stored: ") + names.join(u'|');
        };
        QTRY_VERIFY2_WITH_TIMEOUT(
            roads::storedWhere(m_app.server(), QStringLiteral("goods_info"), QStringLiteral("name"), goodsName).size() == 1,
            qPrintable(storedNames()), 10000);
        const qint64 goodsId = roads::storedWhere(m_app.server(), QStringLiteral("goods_info"), QStringLiteral("name"),
                                                  goodsName)
                                   .first()
                                   .value("id", qint64(0));
        QVERIFY(window && picker);
        QTRY_COMPARE_WITH_TIMEOUT(picker->count(), qint64(1), 15000);
        roads::click(picker->findChild<QWidget *>(QStringLiteral("multiSave")));
        QTRY_VERIFY_WITH_TIMEOUT(!window || window->isClosed(), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(form->bm->cartGoodsList.size(), 1, 15000);
        QCOMPARE(form->bm->cartGoodsList.first()->name, goodsName);
        QTRY_VERIFY_WITH_TIMEOUT(roads::gridCells(grid).column(QStringLiteral("name")).contains(goodsName), 10000);

        QCOMPARE(form->bm->cartGoodsList.first()->id, goodsId);

        // Posted by its save key, the stored bill holds the new goods.
        QStringList asked;
        const QString code = roads::postAndLeave(form, QStringLiteral("退出"), &asked);
        QVERIFY2(!code.isEmpty(), qPrintable(asked.join(QStringLiteral(" | "))));
        const roads::Json bill = roads::storedBill(m_app.server(), code);
        const roads::Json rows = bill.value("rows", roads::Json::array());
        QCOMPARE(rows.size(), 1u);
        QCOMPARE(rows[0].value("goods_id", qint64(0)), goodsId);
        QCOMPARE(rows[0].value("goods_name", std::string()), goodsName.toStdString());
        QVERIFY(rows[0].value("goods_unit_id", qint64(0)) > 0);
    }

    // A name typed, the goods window opened by the bulb and closed without a choice: the grid
    // looks codes up again, and Enter does not bring the discarded name back.
    void gridLooksUpAfterTheGoodsWindow_data() {
        QTest::addColumn<bool>("kept");
        QTest::addColumn<bool>("byButton");
        QTest::addColumn<bool>("burst");
        for (const bool burst : {false, true}) {
            const char *way = burst ? "burst" : "paced";
            QTest::addRow("name given up, closed by Esc, %s", way) << false << false << burst;
            QTest::addRow("name given up, closed by its close button, %s", way) << false << true << burst;
            QTest::addRow("name kept as a new goods, closed by Esc, %s", way) << true << false << burst;
        }
    }
    void gridLooksUpAfterTheGoodsWindow() {
        QFETCH(bool, kept);
        QFETCH(bool, byButton);
        roads::useTyping();
        const bool burst = roads::typing() == roads::Typing::burst;
        m_app.openFromMenu(QStringLiteral("进货"), QStringLiteral("进货单"));
        GoodsBillForm *form = roads::shownGoodsBill(1);
        QVERIFY(form);
        m_app.activate();
        roads::pickPartner(m_app.server(), form, QStringLiteral("宏达"), QStringLiteral("宏达食品厂"));
        if (QTest::currentTestFailed())
            return;
        LatticeGrid *grid = roads::goodsGrid(form);
        QVERIFY(grid);
        QVERIFY(roads::settle(m_app.server(), 200));
        const int entry = int(grid->stateManager().rows().size()) - 1;
        roads::clickCell(grid, entry, QStringLiteral("name"));
        QTRY_COMPARE(roads::currentField(grid), QStringLiteral("name"));
        // The name is given up (Esc) or kept by Enter as a new goods line (in one go with the
        // name when bursting); then the goods window is opened by the bulb of the entry row.
        if (burst) {
            roads::burst(QStringLiteral("螺丝刀") + (kept ? u'\r' : u'\x1b'));
        } else {
            roads::type(QStringLiteral("螺丝刀"));
            QVERIFY(roads::settle(m_app.server(), 300));
        }
        QWidget *bulb = nullptr;
        if (kept) {
            if (!burst)
                roads::press(Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(form->bm->cartGoodsList.size(), 1, 15000);
            QVERIFY(roads::settle(m_app.server(), 300));
            if (grid->stateManager().isEditing())
                roads::press(Qt::Key_Escape);
        } else if (!burst) {
            roads::press(Qt::Key_Escape);
        }
        QTRY_VERIFY(!grid->stateManager().isEditing());
        const int lines = kept ? 1 : 0;
        const int entryAfter = int(grid->stateManager().rows().size()) - 1;
        QTRY_VERIFY([&] {
            for (QWidget *w : grid->findChildren<QWidget *>())
                if (w->isVisible() && w->toolTip() == QStringLiteral("打开窗口，多选或新增货品"))
                    bulb = w;
            return bulb != nullptr;
        }());
        roads::click(bulb);
        QPointer<DialogRoute> window = roads::waitForDialog();
        QVERIFY(window);
        QVERIFY(roads::settle(m_app.server()));
        if (byButton)
            roads::click(window->findChild<QWidget *>(QStringLiteral("multiClose")));
        else
            roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!window || window->isClosed(), 10000);
        QVERIFY(roads::settle(m_app.server()));

        // Enter on the empty name cell brings nothing back.
        roads::clickCell(grid, entryAfter, QStringLiteral("name"));
        QTRY_COMPARE(roads::currentField(grid), QStringLiteral("name"));
        roads::press(Qt::Key_Return);
        QVERIFY(roads::settle(m_app.server(), 300));
        QVERIFY2(form->bm->cartGoodsList.size() == lines &&
                     roads::gridCells(grid).column(QStringLiteral("name")).count(QStringLiteral("螺丝刀")) == lines,
                 qPrintable(roads::gridCells(grid).column(QStringLiteral("name")).join(u',')));
        if (grid->stateManager().isEditing())
            roads::press(Qt::Key_Escape);

        const qsizetype asked = m_app.server().requestsTo(QStringLiteral("bill/goods/list")).size();
        roads::clickCell(grid, entryAfter, QStringLiteral("code"));
        QTRY_COMPARE(roads::currentField(grid), QStringLiteral("code"));
        if (burst) {
            roads::burst(QStringLiteral("G2001\r"));
        } else {
            roads::type(QStringLiteral("G2001"));
            QTRY_VERIFY_WITH_TIMEOUT(form->overlay() && form->overlay()->isVisible() &&
                                         !form->overlay()->model()->loading() &&
                                         form->overlay()->model()->searchText() == QStringLiteral("G2001") &&
                                         !form->overlay()->model()->goodsList().isEmpty(),
                                     15000);
            roads::press(Qt::Key_Return);
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_app.server().requestsTo(QStringLiteral("bill/goods/list")).size() > asked, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(form->bm->cartGoodsList.size(), lines + 1, 15000);
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(form->bm->cartGoodsList.last()->code, QStringLiteral("G2001"));
        const QStringList names = roads::gridCells(grid).column(QStringLiteral("name"));
        QVERIFY2(names.count(QStringLiteral("螺丝刀")) == lines, qPrintable(names.join(u',')));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadPurchase)
#include "tst_road_purchase.moc"

} // namespace tst_road_purchase
