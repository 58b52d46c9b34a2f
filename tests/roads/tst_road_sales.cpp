// labels: integration gui
// The sales roads, driven through the whole program by keys against the stand-in with the demo
// firm, signed in once through the sign-in form: a sale typed by keyboard, saved and found again
// in the bill centre; quantities and prices pasted into the goods grid.
#include "forms/bill/bill_list_form.h"
#include "forms/bill/goods_bill_form.h"
#include "nav/form_routes.h"
#include "road_bill_support.h"
#include "util/currency.h"
#include "util/firm_format.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/search_editor.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QtTest>

namespace tst_road_sales {

using Json = nlohmann::ordered_json;

class TstRoadSales : public QObject {
    Q_OBJECT
    roads::App m_app;

    // Road 1's sale as the screen shows it once saved: lines, quantities, prices, the discount
    // and the totals.
    void checkShownSale(GoodsBillForm *form) {
        const roads::GridCells shown = roads::gridCells(roads::goodsGrid(form));
        QCOMPARE(shown.column(QStringLiteral("code")), (QStringList{"G2001", "G2003", "G2002"}));
        QCOMPARE(shown.column(QStringLiteral("name")), (QStringList{"矿泉水", "洗衣粉", "方便面"}));
        QCOMPARE(shown.column(QStringLiteral("sku_qty")), (QStringList{"6", "5", "2"}));
        QCOMPARE(shown.column(QStringLiteral("sku_cart_price")), (QStringList{"3", "18", "4.5"}));
        QCOMPARE(shown.column(QStringLiteral("sku_discount")), (QStringList{"0.9", "0.9", "0.9"}));
        QCOMPARE(shown.column(QStringLiteral("sku_cart_total")), (QStringList{"16.2", "81", "8.1"}));
        QCOMPARE(roads::billTotalShown(form), QStringLiteral("¥105.3"));
    }
    // The same sale as the service stored it.
    static void checkStoredSale(const Json &bill) {
        QCOMPARE(bill.value("type_id", 0), 4);
        QCOMPARE(bill.value("status", 0), 1);
        QCOMPARE(bill.value("tp_name", std::string()), std::string("李氏批发"));
        QCOMPARE(qRound64(bill.value("discount", 0.0) * 100), 90);
        const Json &rows = bill["rows"];
        QCOMPARE(rows.size(), 3u);
        const struct {
            const char *code;
            double qty, price, cartTotal;
        } want[] = {{"G2001", 6, 3, 16.2}, {"G2003", 5, 18, 81}, {"G2002", 2, 4.5, 8.1}};
        for (size_t i = 0; i < 3; ++i) {
            QCOMPARE(rows[i].value("goods_code", std::string()), std::string(want[i].code));
            QCOMPARE(rows[i].value("qty", 0.0), want[i].qty);
            const Json &detail = rows[i]["details"][0];
            QCOMPARE(qRound64(detail.value("cart_price", 0.0) * 100), qRound64(want[i].price * 100));
            QCOMPARE(qRound64(detail.value("discount", 0.0) * 100), 90);
            QCOMPARE(qRound64(rows[i].value("cart_total", 0.0) * 100), qRound64(want[i].cartTotal * 100));
        }
        // The demo firm sells on account: the sale stays open for the receipt.
        QCOMPARE(roads::paidCents(bill), 0);
    }

    // The firm writes numbers in `style` until the guard goes.
    static auto commaFirm(int style) {
        firmFormat().currencyStyle = style;
        Currency::init();
        return qScopeGuard([] {
            firmFormat().currencyStyle = 0;
            Currency::init();
        });
    }
    // A new sale to 李氏批发 with one line of G2001, typed by keys; null when the road failed.
    GoodsBillForm *saleWithLine(const QString &qty, const QString &price) {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        if (!form)
            return nullptr;
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), qty, price);
        return QTest::currentTestFailed() ? nullptr : form;
    }
    // Posts the bill by keys; the body of the save the service received.
    Json postedBill(GoodsBillForm *form) {
        const qsizetype before = m_app.server().requestsTo(QStringLiteral("bill/info")).size();
        if (roads::postAndLeave(form).isEmpty()) {
            QTest::qFail("the bill was not posted", __FILE__, __LINE__);
            return Json();
        }
        QList<standin::Request> sent = m_app.server().requestsTo(QStringLiteral("bill/info"));
        sent.remove(0, before);
        Json saved;
        for (const standin::Request &r : std::as_const(sent)) {
            const Json body = Json::parse(r.body.constData(), r.body.constData() + r.body.size(), nullptr, false);
            if (r.method == QLatin1String("POST") && body.is_object() && body.contains("goods"))
                saved = body;
        }
        if (!saved.is_object())
            QTest::qFail("no saved bill reached the service", __FILE__, __LINE__);
        return saved;
    }

    // Each goods-entry road runs twice: typed as a person does and as a scanner's burst.
    static void typingWays() {
        QTest::addColumn<bool>("burst");
        QTest::newRow("paced") << false;
        QTest::newRow("burst") << true;
    }
    static void useTyping() {
        QFETCH(bool, burst);
        roads::setTyping(burst ? roads::Typing::burst : roads::Typing::paced);
    }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // Road 1: a sale by keyboard, from the menu to the bill centre.
    void salesByKeyboard_data() { typingWays(); }
    void salesByKeyboard() {
        useTyping();
        FormTabController &tabs = FormRoutes::formTabController();
        const int before = tabs.count();
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        QTRY_COMPARE(tabs.count(), before + 1);
        GoodsBillForm *form = roads::shownGoodsBill();
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("6"), QStringLiteral("3"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2003"), QStringLiteral("4"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("name"), QStringLiteral("方便面"), QStringLiteral("2"));
        if (QTest::currentTestFailed())
            return;
        LatticeGrid *grid = roads::goodsGrid(form);
        // One quantity changed after the lines are in.
        roads::retypeCell(m_app.server(), grid, 1, QStringLiteral("sku_qty"), QStringLiteral("5"));
        roads::GridCells shown = roads::gridCells(grid);
        QCOMPARE(shown.column(QStringLiteral("name")).mid(0, 3), (QStringList{"矿泉水", "洗衣粉", "方便面"}));
        QCOMPARE(shown.column(QStringLiteral("sku_qty")).mid(0, 3), (QStringList{"6", "5", "2"}));
        QCOMPARE(shown.column(QStringLiteral("sku_cart_price")).mid(0, 3), (QStringList{"3", "18", "4.5"}));
        QCOMPARE(shown.column(QStringLiteral("sku_cart_total")).mid(0, 3), (QStringList{"18", "90", "9"}));
        // The footer is built again as the bill changes: its amount is read where it is now.
        const auto total = [form] { return roads::billTotalShown(form); };
        QTRY_COMPARE(total(), QStringLiteral("¥117"));

        // A whole-bill discount of 0.9 through its dialog.
        roads::click(roads::findByName(QStringLiteral("billDiscountButton"), form));
        DialogRoute *discount = roads::waitForDialog();
        QVERIFY(discount);
        QTRY_VERIFY(roads::waitForFocusIn(discount->findChild<QWidget *>(QStringLiteral("rateRow"))));
        roads::press(Qt::Key_A, Qt::ControlModifier);
        roads::type(QStringLiteral("0.9"));
        QVERIFY(roads::pressUntil([](QWidget *w) { return roads::shownText(w) == u"保存"; }));
        roads::press(Qt::Key_Return);
        QTRY_VERIFY(!roads::topDialog());
        QTRY_COMPARE(total(), QStringLiteral("¥105.3"));

        // Saved by the keyboard; the saved-bill dialog's "查看单据" by keys.
        const QString code = roads::postAndLeave(form, QStringLiteral("查看单据"));
        QVERIFY(!code.isEmpty());
        // What the service stored, line by line, to the cent.
        const Json bill = roads::storedBill(m_app.server(), code);
        if (QTest::currentTestFailed())
            return;
        checkStoredSale(bill);

        // "查看单据" shows the saved bill: no entry row, the same lines and totals.
        QTRY_COMPARE_WITH_TIMEOUT(roads::gridCells(roads::goodsGrid(form)).rows.size(), 3, 15000);
        checkShownSale(form);

        // Found again in the bill centre by its code, opened with Enter.
        m_app.openFromMenu(QStringLiteral("单据"), QStringLiteral("全部"));
        BillListForm *centre = nullptr;
        QTRY_VERIFY((centre = qobject_cast<BillListForm *>(FormRoutes::formTabController().selectedContent())));
        auto *search = qobject_cast<SearchEditor *>(roads::waitForName(QStringLiteral("billListSearch"), centre));
        QVERIFY(search);
        QVERIFY(roads::settle(m_app.server()));
        roads::click(search->editor()->field());
        QTRY_COMPARE(roads::focused(), static_cast<QWidget *>(search->editor()->field()));
        roads::type(code);
        roads::press(Qt::Key_Return);
        LatticeGrid *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = roads::findGrid(centre)) && roads::gridCells(list).rows.size() == 1 &&
                                     roads::gridCells(list).rows.first().contains(code),
                                 15000);
        roads::clickCell(list, 0, roads::gridCells(list).fields.value(roads::gridCells(list).rows.first().indexOf(code)));
        QTRY_COMPARE(roads::currentRow(list), 0);
        const int tabsBefore = tabs.count();
        roads::press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(tabs.count(), tabsBefore + 1, 15000);
        GoodsBillForm *opened = roads::shownGoodsBill();
        QVERIFY(opened);
        QVERIFY(opened != form);
        QTRY_COMPARE_WITH_TIMEOUT(roads::gridCells(roads::goodsGrid(opened)).rows.size(), 3, 15000);
        checkShownSale(opened);
    }

    // A comma-decimal firm types its figures into a sale's quantity, price and discount cells in
    // its own notation (grouped as it writes them, or a "." typed by habit where "." is no mark):
    // the saved bill sends exactly those numbers.
    void commaFiguresReachTheService_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<double>("sentQty");
        QTest::addColumn<double>("sentPrice");
        QTest::addColumn<double>("sentDiscount");
        QTest::addColumn<bool>("burst");
        for (const bool burst : {false, true}) {
            const char *way = burst ? ", burst" : "";
            QTest::addRow("style 0%s", way) << 0 << "0.8" << "0.8" << "0.8" << 0.8 << 0.8 << 0.8 << burst;
            QTest::addRow("style 3%s", way) << 3 << "0,8" << "0,8" << "0,8" << 0.8 << 0.8 << 0.8 << burst;
            QTest::addRow("style 3, grouped price%s", way) << 3 << "2,5" << "1.234,5" << "0,8" << 2.5 << 1234.5 << 0.8
                                                           << burst;
            QTest::addRow("style 3, habit points%s", way) << 3 << "2.5" << "12.5" << "0.8" << 2.5 << 12.5 << 0.8 << burst;
            QTest::addRow("style 4%s", way) << 4 << "0,8" << "0,8" << "0,8" << 0.8 << 0.8 << 0.8 << burst;
            QTest::addRow("style 4, grouped price, a habit point%s", way)
                << 4 << "12.25" << "1 234,5" << "0,8" << 12.25 << 1234.5 << 0.8 << burst;
        }
    }
    void commaFiguresReachTheService() {
        QFETCH(int, style);
        QFETCH(QString, qty);
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(double, sentQty);
        QFETCH(double, sentPrice);
        QFETCH(double, sentDiscount);
        useTyping();
        const auto restore = commaFirm(style);
        GoodsBillForm *form = saleWithLine(qty, price);
        if (!form)
            return;
        LatticeGrid *grid = roads::goodsGrid(form);
        // Enter left the price for the next cell: Tab on to the discount, as from the price.
        QVERIFY(roads::pressUntil([&](QWidget *) { return roads::currentField(grid) == QLatin1String("sku_discount"); }));
        if (grid->stateManager().isEditing())
            roads::press(Qt::Key_A, Qt::ControlModifier); // the offered 1 goes when typed over
        roads::type(discount);
        roads::press(Qt::Key_Return);
        QVERIFY(roads::settle(m_app.server(), 200));
        const Json saved = postedBill(form);
        if (QTest::currentTestFailed())
            return;
        const Json &item = saved["goods"].at(0)["item_list"].at(0);
        QCOMPARE(item.value("qty", 0.0), sentQty);
        QCOMPARE(item.value("cart_price", 0.0), sentPrice);
        QCOMPARE(item.value("discount", 0.0), sentDiscount);
    }

    // The same firms type a price into the grid and the whole-bill reduction into its dialog's
    // plain amount field: a "." by habit and the firm's grouping read the same in both.
    void commaAmountsReachTheService_data() {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("reduction");
        QTest::addColumn<double>("sentPrice");
        QTest::addColumn<double>("sentReduction");
        QTest::addColumn<bool>("burst");
        for (const bool burst : {false, true}) {
            const char *way = burst ? ", burst" : "";
            QTest::addRow("style 0%s", way) << 0 << "1234.5" << "12.5" << 1234.5 << 12.5 << burst;
            QTest::addRow("style 3, grouped price, habit reduction%s", way) << 3 << "1.234,5" << "12.5" << 1234.5 << 12.5
                                                                            << burst;
            QTest::addRow("style 3, habit price, grouped reduction%s", way) << 3 << "12.5" << "1.234,5" << 12.5 << 1234.5
                                                                            << burst;
            QTest::addRow("style 4, habit points%s", way) << 4 << "1.234,5" << "12.5" << 1234.5 << 12.5 << burst;
        }
    }
    void commaAmountsReachTheService() {
        QFETCH(int, style);
        QFETCH(QString, price);
        QFETCH(QString, reduction);
        QFETCH(double, sentPrice);
        QFETCH(double, sentReduction);
        useTyping();
        const auto restore = commaFirm(style);
        GoodsBillForm *form = saleWithLine(QStringLiteral("200"), price);
        if (!form)
            return;
        QVERIFY(roads::settle(m_app.server(), 200));
        roads::click(roads::findByName(QStringLiteral("billDiscountButton"), form));
        DialogRoute *dialog = roads::waitForDialog();
        QVERIFY(dialog);
        QWidget *reductionRow = dialog->findChild<QWidget *>(QStringLiteral("reductionRow"));
        QVERIFY(reductionRow);
        QTRY_VERIFY(roads::waitForFocusIn(dialog->findChild<QWidget *>(QStringLiteral("rateRow"))));
        QVERIFY(roads::pressUntil([&](QWidget *w) { return reductionRow->isAncestorOf(w); }));
        roads::press(Qt::Key_A, Qt::ControlModifier);
        roads::type(reduction);
        QVERIFY(roads::pressUntil([](QWidget *w) { return roads::shownText(w) == u"保存"; }));
        roads::press(Qt::Key_Return);
        QTRY_VERIFY(!roads::topDialog());
        const Json saved = postedBill(form);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(saved["goods"].at(0)["item_list"].at(0).value("cart_price", 0.0), sentPrice);
        QCOMPARE(saved.value("round", 0.0), sentReduction);
    }

    // Road 4: quantities and prices of three rows pasted from the clipboard (as copied from a
    // spreadsheet) with Ctrl+V; the cells show them, the totals and the saved bill follow them.
    void pasteQuantitiesAndPrices_data() { typingWays(); }
    void pasteQuantitiesAndPrices() {
        useTyping();
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("1"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2002"), QStringLiteral("1"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2004"), QStringLiteral("1"));
        if (QTest::currentTestFailed())
            return;
        LatticeGrid *grid = roads::goodsGrid(form);
        roads::pasteCells(m_app.server(), grid, 0, QStringLiteral("sku_qty"), QStringLiteral("7\t2.5\r\n3\t4\r\n10\t11.8\r\n"));
        // The cells show what was pasted (as drawn) while the cursor stays where it was.
        QCOMPARE(roads::currentRow(grid), 0);
        const roads::GridCells shown = roads::gridCells(roads::goodsGrid(form));
        QCOMPARE(shown.column(QStringLiteral("sku_qty")).mid(0, 3), (QStringList{"7", "3", "10"}));
        QCOMPARE(shown.column(QStringLiteral("sku_cart_price")).mid(0, 3), (QStringList{"2.5", "4", "11.8"}));
        QCOMPARE(shown.column(QStringLiteral("sku_cart_total")).mid(0, 3), (QStringList{"17.5", "12", "118"}));
        QTRY_COMPARE(roads::drawnColumn(grid, QStringLiteral("sku_qty"), 3), (QStringList{"7", "3", "10"}));
        QTRY_COMPARE(roads::drawnColumn(grid, QStringLiteral("sku_cart_price"), 3), (QStringList{"2.5", "4", "11.8"}));
        QTRY_COMPARE(roads::drawnColumn(grid, QStringLiteral("sku_cart_total"), 3), (QStringList{"17.5", "12", "118"}));
        // 17.5 + 12 + 118
        QTRY_COMPARE(roads::billTotalShown(form), QStringLiteral("¥147.5"));

        // "退出" closes the saved bill's tab.
        const Json bill = roads::storedBill(m_app.server(), roads::postAndLeave(form));
        if (QTest::currentTestFailed())
            return;
        const Json &rows = bill["rows"];
        QCOMPARE(rows.size(), 3u);
        const double qty[] = {7, 3, 10}, price[] = {2.5, 4, 11.8}, amount[] = {17.5, 12, 118};
        for (size_t i = 0; i < 3; ++i) {
            QCOMPARE(rows[i].value("qty", 0.0), qty[i]);
            QCOMPARE(qRound64(rows[i]["details"][0].value("cart_price", 0.0) * 100), qRound64(price[i] * 100));
            QCOMPARE(qRound64(rows[i].value("cart_total", 0.0) * 100), qRound64(amount[i] * 100));
        }
        // The demo firm sells on account: the sale stays open for the receipt.
        QCOMPARE(roads::paidCents(bill), 0);
    }

    // The row's amount follows the quantity typed into it while the cursor is still on the row,
    // as the footer does; then the price typed over the offered one.
    void rowAmountFollowsTheTyping_data() { typingWays(); }
    void rowAmountFollowsTheTyping() {
        useTyping();
        GoodsBillForm *form = saleWithLine(QStringLiteral("4"), QString());
        if (!form)
            return;
        LatticeGrid *grid = roads::goodsGrid(form);
        QCOMPARE(roads::currentRow(grid), 0);
        // Read as drawn: the model may hold the new amount while the cell still shows the old one.
        const auto cents = [grid](const char *field) {
            return qRound64(roads::drawnCell(grid, 0, QString::fromLatin1(field)).toDouble() * 100);
        };
        const qint64 price = cents("sku_cart_price");
        QVERIFY(price > 0);
        QTRY_COMPARE(cents("sku_cart_total"), 4 * price);
        QCOMPARE(roads::currentRow(grid), 0);
        QVERIFY(roads::pressUntil([&](QWidget *) { return roads::currentField(grid) == QLatin1String("sku_cart_price"); }));
        if (grid->stateManager().isEditing())
            roads::press(Qt::Key_A, Qt::ControlModifier);
        roads::type(QStringLiteral("5"));
        roads::press(Qt::Key_Return);
        QTRY_COMPARE(cents("sku_cart_total"), qint64(2000));
        QCOMPARE(roads::currentRow(grid), 0);
        QTRY_COMPARE(roads::billTotalShown(form), QStringLiteral("¥20"));
    }

    // A code the firm does not have, typed and Enter: the entry row says so and takes no line.
    void unknownCodeIsTold_data() { typingWays(); }
    void unknownCodeIsTold() {
        useTyping();
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        LatticeGrid *grid = roads::goodsGrid(form);
        QVERIFY(roads::settle(m_app.server(), 150));
        roads::clickCell(grid, 0, QStringLiteral("code"));
        QTRY_COMPARE(roads::currentField(grid), QStringLiteral("code"));
        if (roads::typing() == roads::Typing::burst) {
            roads::burst(QStringLiteral("Q9999\r"));
        } else {
            roads::type(QStringLiteral("Q9999"));
            QVERIFY(roads::settle(m_app.server(), 300));
            roads::press(Qt::Key_Return);
        }
        QVERIFY2(roads::waitForToast(QStringLiteral("没找到输入相关的货品")), qPrintable(roads::shownToast()));
        QVERIFY(form->bm->cartGoodsList.isEmpty());
        QCOMPARE(int(grid->stateManager().rows().size()), 1);
    }

    // A sale taking more than the stock while the firm only warns ("仅提示"): the bill is
    // posted and the saved-bill dialog says which goods runs short.
    void shortStockIsHinted_data() { typingWays(); }
    void shortStockIsHinted() {
        useTyping();
        GoodsBillForm *form = saleWithLine(QStringLiteral("5000"), QString());
        if (!form)
            return;
        roads::postBill(form);
        QStringList asked;
        DialogRoute *saved = roads::answerUntilSaved(&asked);
        QVERIFY2(saved, qPrintable(asked.join(QLatin1Char('|'))));
        const QString shown = roads::shownTexts(saved).join(QLatin1Char('|'));
        QVERIFY2(shown.contains(QStringLiteral("【矿泉水】库存不足")), qPrintable(shown));
        roads::chooseAfterSave(QStringLiteral("退出"));
    }

    // The customer picked by keys while one of its look-ups answers late; another name is typed
    // into the partner field meanwhile. The late answer rebuilds the head: the typing, the caret
    // and the keys stay in the field, and Enter picks the second customer.
    void typingAnotherCustomerOverALateAnswer_data() {
        QTest::addColumn<QString>("late");
        QTest::newRow("address late") << "base/customer/address";
        QTest::newRow("staff late") << "base/owner/list";
        QTest::newRow("totals late") << "report/account/total";
    }
    void typingAnotherCustomerOverALateAnswer() {
        QFETCH(QString, late);
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        QVERIFY(form);
        roads::retypePartnerWhileLate(m_app.server(), form, late, QStringLiteral("张记"), QStringLiteral("张记便利店"),
                                      QStringLiteral("李氏批"), QStringLiteral("李氏批发"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(form->bm->tp.id, std::optional<qint64>(3));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadSales)
#include "tst_road_sales.moc"

} // namespace tst_road_sales
