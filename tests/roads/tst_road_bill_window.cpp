// labels: integration gui
// The bill window road, driven through the whole program against the stand-in with the demo
// firm: the dashboard's expiry block opens the milk's stock detail window, whose ledger row of a
// demo sale opens the bill window. The window shows the stored bill, steps through the ledger's
// bills, and a bill turned back into a draft there
// leaves the ledger the window came from. From the window's bill list, new sales: one filled
// through the goods selection window and its cart sheet and posted; one filled through the goods
// search window, whose Esc asks before its lines are dropped.
#include "forms/bill/goods_bill_form.h"
#include "nav/form_routes.h"
#include "model/bill/bill_model.h"
#include "util/pub_function.h"
#include "util/sp_util.h"
#include "model/bill/bill_page_controller.h"
#include "pages/bill/page/bill_info_page.h"
#include "pages/report/stock/stock_query_info_page.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/editor/qty_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <algorithm>

namespace tst_road_bill_window {

using Json = nlohmann::ordered_json;

const QString kCustomer = QStringLiteral("李氏批发");
const QString kGoods = QStringLiteral("矿泉水");
constexpr qint64 kGoodsId = 2001;
// The goods of the expiry block, whose ledger leads to the bill window.
const QString kLedgerGoods = QStringLiteral("G2031牛奶");
constexpr qint64 kLedgerGoodsId = 2031;

// The deal amount the money block of the bill shows, as shown.
QString dealShown(const QWidget *bill) {
    const QWidget *deal = roads::findByName(QStringLiteral("finalTotal"), bill);
    return deal ? roads::shownText(deal) : QString();
}

class TstRoadBillWindow : public QObject {
    Q_OBJECT
    roads::App m_app;
    QStringList m_codes; // the customer's sales of the milk, in order

    StockQueryInfoPage *openStockDetail() { return roads::openStockDetailFromExpiryBlock(m_app.server()); }
    static QList<QWidget *> ledgerRows(QWidget *page) { return roads::ledgerRows(page); }
    static QStringList ledgerCodes(QWidget *page) { return roads::ledgerCodes(page); }

    // The customer typed into the head of a new bill and taken from its list.
    void pickCustomer(BillInfoPage *made) {
        QWidget *customer = roads::findByName(QStringLiteral("BillHeadCustomer"), made);
        QVERIFY(customer);
        QLineEdit *field = customer->findChild<QLineEdit *>();
        QVERIFY(field);
        roads::click(field);
        QTRY_COMPARE(roads::focused(), field);
        roads::type(QStringLiteral("李氏"));
        QWidget *candidate = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget *w : customer->findChildren<QWidget *>(QStringLiteral("candidateName")))
                    if (w->isVisible() && roads::shownText(w).contains(QStringLiteral("李氏批发")))
                        return (candidate = w) != nullptr;
                return false;
            }(),
            15000);
        roads::click(candidate);
        QTRY_COMPARE_WITH_TIMEOUT(made->controller()->bm->tp.name.value_or(QString()), kCustomer, 15000);
        QVERIFY(roads::settle(m_app.server()));
    }

    // The bill window on top, once its bill has loaded.
    BillInfoPage *shownBillWindow(const QString &code) { return roads::shownBillWindow(m_app.server(), code); }

private Q_SLOTS:
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }

    // The demo firm sold its milk, whose batches the expiry block warns of, to the customer
    // twice: the two latest sales of the milk's ledger.
    void milkSalesOfTheDemo() {
        for (const Json &b : roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("tp_id"), QStringLiteral("3"))) {
            const Json lines = b.value("rows", Json::array());
            if (b.value("type_id", qint64(0)) == 4 && b.value("status", qint64(0)) == 1 &&
                std::any_of(lines.begin(), lines.end(), [](const Json &r) { return r.value("goods_id", qint64(0)) == kLedgerGoodsId; }))
                m_codes << QString::fromStdString(b.value("code", std::string()));
        }
        QVERIFY2(m_codes.size() >= 2, qPrintable(m_codes.join(u' ')));
        m_codes = m_codes.mid(m_codes.size() - 2);
    }

    // From the ledger row to the bill window: the bill shown is the stored bill; previous and
    // next step through the ledger's bills in its order.
    void ledgerRowOpensTheBillWindow() {
        QCOMPARE(m_codes.size(), 2);
        StockQueryInfoPage *stock = openStockDetail();
        QVERIFY(stock);
        QTRY_VERIFY_WITH_TIMEOUT(ledgerCodes(stock).size() >= 2, 15000);
        const QStringList codes = ledgerCodes(stock);
        // Newest first.
        QCOMPARE(codes.mid(0, 2), (QStringList{m_codes[1], m_codes[0]}));
        roads::click(ledgerRows(stock).first());
        BillInfoPage *bill = shownBillWindow(m_codes[1]);
        QVERIFY(bill);
        // A window of the navigator's default size over the main window.
        WindowFrame *frame = nullptr;
        for (QWidget *w = bill; w && !frame; w = w->parentWidget())
            frame = qobject_cast<WindowFrame *>(w);
        QVERIFY(frame);
        const QSize area = m_app.window()->size();
        QVERIFY2(frame->width() >= 468 && frame->width() <= 688, qPrintable(QString::number(frame->width())));
        QVERIFY(frame->height() <= area.height());

        const Json stored = roads::storedBill(m_app.server(), m_codes[1]);
        QVERIFY(stored.is_object());
        const QStringList shown = roads::shownTexts(bill);
        QVERIFY2(shown.contains(kCustomer), qPrintable(shown.join(QLatin1Char('|'))));
        QVERIFY2(shown.join(QLatin1Char('|')).contains(kLedgerGoods), qPrintable(shown.join(QLatin1Char('|'))));
        QCOMPARE(bill->controller()->bm->id, stored.value("id", qint64(0)));
        QCOMPARE(bill->controller()->bm->cartGoodsList.size(), qsizetype(1));

        // The ledger's order: the next bill is the older sale; past the end the toast says so.
        roads::click(bill->nextButton());
        QVERIFY(shownBillWindow(m_codes[0]));
        QCOMPARE(bill->controller()->bm->id, roads::storedBill(m_app.server(), m_codes[0]).value("id", qint64(0)));
        roads::click(bill->previousButton());
        QVERIFY(shownBillWindow(m_codes[1]));
        roads::click(bill->previousButton());
        QVERIFY(roads::waitForToast(QStringLiteral("已经是列表第一张单据了")));

        // The head's "去收款" opens a new receipt for the customer in a window of its own; Esc
        // closes it untouched without a question.
        QPointer<DialogRoute> saleRoute = roads::topDialog();
        roads::clickText(QStringLiteral("去收款"), bill);
        BillInfoPage *receipt = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((receipt = roads::topDialog() && roads::topDialog() != saleRoute.data()
                                                ? roads::topDialog()->findChild<BillInfoPage *>()
                                                : nullptr),
                                 15000);
        QCOMPARE(receipt->controller()->bm->typeId, BillType::Receipt);
        QTRY_COMPARE_WITH_TIMEOUT(receipt->controller()->bm->tp.name.value_or(QString()), kCustomer, 15000);
        QVERIFY(roads::settle(m_app.server()));
        roads::click(receipt->titleLabel());
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == saleRoute.data(), 10000);
    }

    // The head's trade history opens the customer's statement in a window; a bill card there
    // opens that bill in a window of its own, showing the stored bill. Esc goes back each step.
    void statementCardOpensTheBill() {
        QPointer<DialogRoute> saleRoute = roads::topDialog();
        BillInfoPage *sale = saleRoute ? saleRoute->findChild<BillInfoPage *>() : nullptr;
        QVERIFY(sale);
        QCOMPARE(sale->controller()->bm->code, m_codes[1]);
        QWidget *history = roads::waitForName(QStringLiteral("history"), sale);
        QVERIFY(history);
        roads::click(history);
        DialogRoute *statementRoute = roads::waitForDialog(15000, saleRoute);
        QVERIFY(statementRoute);
        QWidget *statement = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((statement = statementRoute->findChild<QWidget *>(QStringLiteral("StatementDetailPage"))), 10000);
        QVERIFY(roads::waitForText(kCustomer + QStringLiteral("对账单"), statement));
        QWidget *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget *w : statement->findChildren<QWidget *>())
                    if (w->objectName().startsWith(QStringLiteral("statementBill")) && w->isVisible() &&
                        roads::shownTexts(w).join(QLatin1Char('|')).contains(m_codes[0]))
                        return (card = w) != nullptr;
                return false;
            }(),
            15000);
        QVERIFY(roads::settle(m_app.server()));
        QPointer<DialogRoute> statementWindow = statementRoute;
        roads::click(card);
        BillInfoPage *bill = shownBillWindow(m_codes[0]);
        QVERIFY(bill);
        QVERIFY(roads::topDialog() != statementWindow.data());
        const Json stored = roads::storedBill(m_app.server(), m_codes[0]);
        QCOMPARE(bill->controller()->bm->id, stored.value("id", qint64(0)));
        QCOMPARE(bill->controller()->bm->typeId, BillType{stored.value("type_id", qint64(0))});
        const QString shown = roads::shownTexts(bill).join(QLatin1Char('|'));
        QVERIFY2(shown.contains(kCustomer) && shown.contains(kLedgerGoods), qPrintable(shown));
        QCOMPARE(bill->controller()->bm->cartGoodsList.size(), qsizetype(1));
        // The statement's bills are the ones stepped through.
        QVERIFY(bill->nextButton()->isVisible() || bill->previousButton()->isVisible());
        roads::click(bill->titleLabel());
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == statementWindow.data(), 10000);
        roads::click(statement);
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == saleRoute.data(), 10000);
    }

    // A bill turned back into a draft in the window is told back: the ledger it came from no
    // longer lists its movement.
    void changeIsToldBackToTheLedger() {
        DialogRoute *top = roads::topDialog();
        BillInfoPage *bill = top ? top->findChild<BillInfoPage *>() : nullptr;
        QVERIFY(bill);
        QVERIFY(bill->controller()->bm->code == m_codes[1]);
        roads::clickText(QStringLiteral("改为草稿"), bill);
        // The question of the rollback, answered with its default.
        QPointer<DialogRoute> window = top;
        DialogRoute *ask = roads::waitForDialog(10000, window);
        QVERIFY(ask);
        roads::clickText(QStringLiteral("确定"), ask);
        QTRY_COMPARE_WITH_TIMEOUT(roads::storedBill(m_app.server(), m_codes[1]).value("status", qint64(-1)), qint64(0),
                                  15000);
        QVERIFY(roads::settle(m_app.server()));
        // The rollback closes the window.
        QTRY_VERIFY_WITH_TIMEOUT(!window || !window->findChild<BillInfoPage *>(), 10000);
        StockQueryInfoPage *stock = nullptr;
        QTRY_VERIFY((stock = roads::topDialog() ? roads::topDialog()->findChild<StockQueryInfoPage *>() : nullptr));
        QTRY_VERIFY_WITH_TIMEOUT(!ledgerCodes(stock).contains(m_codes[1]), 15000);
        QVERIFY(ledgerCodes(stock).contains(m_codes[0]));
    }

    // From the bill window's goods body: a new sale from the window's bill list, a goods chosen
    // on the selection page and counted on its cart sheet; the bill posted holds it.
    void goodsAddedThroughSelectionAndCart() {
        StockQueryInfoPage *stock = nullptr;
        QTRY_VERIFY((stock = roads::topDialog() ? roads::topDialog()->findChild<StockQueryInfoPage *>() : nullptr));
        QTRY_VERIFY_WITH_TIMEOUT(ledgerCodes(stock).contains(m_codes[0]), 15000);
        roads::click(ledgerRows(stock).at(int(ledgerCodes(stock).indexOf(m_codes[0]))));
        BillInfoPage *bill = shownBillWindow(m_codes[0]);
        QVERIFY(bill);
        // The window's, the list's and the new bill's icons are drawn as icons, not as code
        // points in the text font.
        QCOMPARE(roads::iconCodesShownAsText(bill), QStringList());
        roads::click(roads::findByName(QStringLiteral("billList"), bill));
        QWidget *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = roads::topDialog() ? roads::topDialog()->findChild<QWidget *>(QStringLiteral("BillListPage")) : nullptr), 15000);
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(roads::iconCodesShownAsText(list), QStringList());
        QPointer<DialogRoute> listRoute = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("billNew"), list));
        // No type for new bills yet: the type chooser asks for one.
        DialogRoute *types = roads::waitForDialog(10000, listRoute);
        QVERIFY(types);
        roads::clickText(QStringLiteral("销售单"), types);
        BillInfoPage *made = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((made = roads::topDialog() ? roads::topDialog()->findChild<BillInfoPage *>() : nullptr) && !made->controller()->bm->id, 15000);
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(roads::iconCodesShownAsText(made), QStringList());
        pickCustomer(made);
        if (QTest::currentTestFailed())
            return;
        roads::click(roads::findByName(QStringLiteral("goodsSelect"), made));
        QWidget *select = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((select = roads::topDialog() ? roads::topDialog()->findChild<QWidget *>(QStringLiteral("BillSelectGoodsPage")) : nullptr), 15000);
        QVERIFY(roads::settle(m_app.server()));
        QWidget *row = nullptr;
        for (QWidget *r : select->findChildren<QWidget *>())
            if (r->objectName().startsWith(QStringLiteral("goodsRow_")) && roads::shownTexts(r).join(QString()).contains(kGoods))
                row = r;
        QVERIFY(row);
        QPointer<DialogRoute> selectRoute = roads::topDialog();
        roads::click(row);
        DialogRoute *sheetRoute = roads::waitForDialog(10000, selectRoute);
        QVERIFY(sheetRoute);
        QWidget *sheet = nullptr;
        QTRY_VERIFY((sheet = sheetRoute->findChild<QWidget *>(QStringLiteral("cartSheetPage"))));
        QVERIFY(roads::settle(m_app.server()));
        // Three bottles counted on the sheet with its "+".
        QtyEditor *qty = nullptr;
        QTRY_VERIFY((qty = sheet->findChild<QtyEditor *>(QStringLiteral("qty_0"))));
        for (int i = 0; i < 3; ++i) {
            roads::click(sheet->findChild<QtyEditor *>(QStringLiteral("qty_0"))->plusButton());
            QTRY_COMPARE(sheet->findChild<QtyEditor *>(QStringLiteral("qty_0"))->qty(), double(i + 1));
        }
        roads::click(roads::findByName(QStringLiteral("sheetClose"), sheet));
        QTRY_VERIFY(roads::topDialog() == selectRoute.data());
        QVERIFY(made->controller()->bm->cartGoodsList.isEmpty()); // nothing reaches the bill before "保存"
        roads::click(roads::findByName(QStringLiteral("saveButton"), select));
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() && roads::topDialog()->findChild<BillInfoPage *>() == made, 15000);
        QTRY_COMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(1));
        QTRY_VERIFY(roads::shownTexts(made).join(QLatin1Char('|')).contains(QStringLiteral("G2001") + kGoods));

        // Posted from the window's action bar. The demo firm sells on account and nothing was
        // received: the save asks first. "放弃" stores nothing and leaves the bill as it was.
        const auto storedSales = [&] { return roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("4")).size(); };
        const qsizetype before = storedSales();
        QPointer<DialogRoute> windowRoute = roads::topDialog();
        roads::click(roads::findByName(QStringLiteral("saveFirst"), made));
        DialogRoute *ask = roads::waitForDialog(10000, windowRoute);
        QVERIFY2(ask, qPrintable(QStringLiteral("the post asked nothing; on screen: ") + roads::shownToast()));
        QVERIFY2(roads::shownTexts(ask).join(QString()).contains(QStringLiteral("本单没有收款结清？确认继续吗？")), qPrintable(roads::shownTexts(ask).join(u'|')));
        QPointer<DialogRoute> asked = ask;
        roads::clickText(QStringLiteral("放弃"), ask);
        QTRY_VERIFY_WITH_TIMEOUT(!asked || asked->isClosed(), 10000);
        QTRY_VERIFY(roads::topDialog() == windowRoute.data());
        QVERIFY(roads::settle(m_app.server()));
        QCOMPARE(storedSales(), before);
        QVERIFY(!made->controller()->bm->isSaved);
        QCOMPARE(made->controller()->bm->cartGoodsList.size(), qsizetype(1));
        QVERIFY(roads::findByName(QStringLiteral("saveFirst"), made));

        // Posted again and the question confirmed by Enter: the sale is stored posted and open,
        // nothing received, with the goods and its quantity.
        QStringList questions;
        const Json saved = roads::postFromBillWindow(m_app.server(), made, 4, &questions);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(questions.join(QString()).contains(QStringLiteral("本单没有收款结清？确认继续吗？")), qPrintable(questions.join(u'|')));
        QCOMPARE(storedSales(), before + 1);
        QCOMPARE(roads::paidCents(saved), 0);
        QVERIFY(saved.value("settle", qint64(0)) != 2);
        QCOMPARE(saved.value("tp_name", std::string()), kCustomer.toStdString());
        QCOMPARE(saved.value("status", qint64(0)), qint64(1));
        const Json rows = saved.value("rows", Json::array());
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].value("goods_id", qint64(0)), kGoodsId);
        QCOMPARE(rows[0].value("qty", 0.0), 3.0);
        // Saved on the window: the window offers what follows a save, and Esc closes it at once.
        QTRY_VERIFY_WITH_TIMEOUT(made->controller()->bm->isSaved, 10000);
        QPointer<BillInfoPage> gone = made;
        roads::click(made->titleLabel());
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!gone || !gone->isVisible(), 10000);
    }

    // A new bill with a line typed in asks before Esc closes its window: "不退" keeps it with
    // its line, "放弃" closes it and keeps nothing of it as a lost bill.
    void escapeAsksForUnsavedLines() {
        QWidget *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = roads::topDialog() ? roads::topDialog()->findChild<QWidget *>(QStringLiteral("BillListPage")) : nullptr), 15000);
        // The list now has a type for new bills: its button opens a new sale at once.
        roads::click(roads::findByName(QStringLiteral("billNew"), list));
        BillInfoPage *made = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((made = roads::topDialog() ? roads::topDialog()->findChild<BillInfoPage *>() : nullptr) && made->controller()->bm->id == 0, 15000);
        QVERIFY(roads::settle(m_app.server()));
        // A line typed in through the goods search window of the body ("输入").
        pickCustomer(made);
        if (QTest::currentTestFailed())
            return;
        BM *bm = made->controller()->bm;
        roads::click(roads::findByName(QStringLiteral("goodsInput"), made));
        QWidget *search = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((search = roads::topDialog() ? roads::topDialog()->findChild<QWidget *>(QStringLiteral("BillSearchGoodsPage")) : nullptr), 15000);
        roads::click(roads::findByName(QStringLiteral("searchField"), search));
        roads::type(QStringLiteral("G2001"));
        roads::press(Qt::Key_Return);
        QWidget *found = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((found = roads::findByName(QStringLiteral("resultRow_0"), search)), 15000);
        QVERIFY(roads::settle(m_app.server()));
        found = roads::findByName(QStringLiteral("resultRow_0"), search);
        QVERIFY(roads::shownTexts(found).join(QString()).contains(kGoods));
        // Enter on the code takes the one goods found with a quantity of 1.
        QTRY_VERIFY(roads::shownText(roads::findByName(QStringLiteral("searchFooter"), search)).startsWith(QStringLiteral("数量：1")));
        roads::click(roads::findByName(QStringLiteral("saveButton"), search));
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() && roads::topDialog()->findChild<BillInfoPage *>() == made, 15000);
        QTRY_COMPARE(bm->cartGoodsList.size(), qsizetype(1));
        // The user sees the line and its amount before pressing Esc.
        QTRY_VERIFY_WITH_TIMEOUT(roads::shownTexts(made).join(QLatin1Char('|')).contains(QStringLiteral("G2001") + kGoods), 10000);
        QVERIFY(roads::settle(m_app.server()));
        QPointer<BillInfoPage> window = made;
        QPointer<DialogRoute> route = roads::topDialog();
        roads::click(made->titleLabel());
        QTRY_VERIFY(roads::focused() && (roads::focused() == made || made->isAncestorOf(roads::focused())));
        // The customer's list still open under its field takes the first Esc: it closes.
        if (made->controller()->bm->tpExpanded) {
            roads::press(Qt::Key_Escape);
            QTRY_VERIFY(!made->controller()->bm->tpExpanded);
            QVERIFY(window && window->isVisible());
            roads::click(made->titleLabel());
        }
        roads::press(Qt::Key_Escape);
        DialogRoute *ask = roads::waitForDialog(10000, route);
        QVERIFY(ask);
        QVERIFY(roads::shownTexts(ask).join(QString()).contains(QStringLiteral("确认放弃录入的数据，退出单据吗？")));
        roads::clickText(QStringLiteral("不退"), ask);
        QTRY_VERIFY(roads::topDialog() == route.data());
        QVERIFY(window && window->isVisible());
        QCOMPARE(bm->cartGoodsList.size(), qsizetype(1));
        roads::click(made->titleLabel());
        roads::press(Qt::Key_Escape);
        ask = roads::waitForDialog(10000, route);
        QVERIFY(ask);
        roads::clickText(QStringLiteral("放弃"), ask);
        QTRY_VERIFY_WITH_TIMEOUT(!window || !window->isVisible(), 10000);
        const std::optional<Json> lost = SpUtil::getObject(BM::lostCacheKey());
        QVERIFY(!lost || lost->empty());
    }

    // A new sale in the window: a reduction typed into the money block's whole-bill discount and
    // a freight fee allocated on the fee page (paid by the first account when it is ours to
    // pay); posted, the stored bill holds the reduction, the fee and the deal total shown.
    void moneyBlockAndFeeAllocation() {
        QWidget *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = roads::topDialog() ? roads::topDialog()->findChild<QWidget *>(QStringLiteral("BillListPage")) : nullptr), 15000);
        roads::click(roads::findByName(QStringLiteral("billNew"), list));
        BillInfoPage *made = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((made = roads::topDialog() ? roads::topDialog()->findChild<BillInfoPage *>() : nullptr) && made->controller()->bm->id == 0, 15000);
        QVERIFY(roads::settle(m_app.server()));
        pickCustomer(made);
        if (QTest::currentTestFailed())
            return;
        BM *bm = made->controller()->bm;
        roads::click(roads::findByName(QStringLiteral("goodsInput"), made));
        QWidget *search = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((search = roads::topDialog() ? roads::topDialog()->findChild<QWidget *>(QStringLiteral("BillSearchGoodsPage")) : nullptr), 15000);
        roads::click(roads::findByName(QStringLiteral("searchField"), search));
        roads::type(QStringLiteral("G2001"));
        roads::press(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(roads::findByName(QStringLiteral("resultRow_0"), search), 15000);
        QVERIFY(roads::settle(m_app.server()));
        roads::click(roads::findByName(QStringLiteral("saveButton"), search));
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() && roads::topDialog()->findChild<BillInfoPage *>() == made, 15000);
        QTRY_COMPARE(bm->cartGoodsList.size(), qsizetype(1));
        QVERIFY(roads::settle(m_app.server()));
        QPointer<DialogRoute> route = roads::topDialog();

        // The discount row: 0.5 off the whole bill, typed into "整单优惠" and saved.
        const double before = bm->finalTotal;
        QWidget *discount = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((discount = roads::findByName(QStringLiteral("discountRow"), made)) && discount->isVisible(), 10000);
        roads::click(discount);
        DialogRoute *ask = roads::waitForDialog(10000, route);
        QVERIFY2(ask, "the discount row opened nothing");
        QWidget *reduction = roads::waitForName(QStringLiteral("reductionRow"), ask);
        QVERIFY(reduction);
        QLineEdit *field = reduction->findChild<QLineEdit *>();
        QVERIFY(field);
        roads::click(field);
        field->selectAll();
        roads::type(QStringLiteral("0.5"));
        roads::clickText(QStringLiteral("保存"), ask);
        QTRY_VERIFY_WITH_TIMEOUT(roads::topDialog() == route.data(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(bm->finalTotal - (before - 0.5)) < 1e-9, 10000);
        QTRY_VERIFY2(dealShown(made).contains(roundToTotal(bm->finalTotal)), qPrintable(dealShown(made)));

        // The fee row: the fee page in a window; 5 of freight, paid by the first account.
        const roads::FeePage fee = roads::openFeesWithFreight(m_app.server(), made, QStringLiteral("5"));
        QVERIFY(fee.page);
        QWidget *page = fee.page;
        QTRY_VERIFY(roads::shownTexts(roads::findByName(QStringLiteral("payCard"), page)).contains(roundToTotal(5)));
        roads::click(roads::findByName(QStringLiteral("confirmButton"), page));
        QTRY_VERIFY2_WITH_TIMEOUT(roads::topDialog() == route.data(),
                                  qPrintable(roads::topDialog() ? roads::shownTexts(roads::topDialog()).join(u'|') : QString()), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(bm->expenses.sumMoney != 0, 10000);
        const double shownTotal = bm->finalTotal;
        QTRY_VERIFY2(dealShown(made).contains(roundToTotal(shownTotal)), qPrintable(dealShown(made)));

        // Posted from the window; the stored bill holds what the money block shows.
        const qsizetype count = roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("4")).size();
        const Json saved = roads::postFromBillWindow(m_app.server(), made, 4);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("type_id"), QStringLiteral("4")).size(), count + 1);
        QCOMPARE(saved.value("final_total", 0.0), shownTotal);
        QVERIFY2(qAbs(saved.value("round", 0.0)) == 0.5 || saved.value("cart_total", 0.0) == before - 0.5, saved.dump().c_str());
        bool freight = false;
        for (const Json &line : saved.value("subject", Json::array()))
            freight = freight || (line.value("name", std::string()) == "运费" && qAbs(line.value("money", 0.0)) == 5.0);
        QVERIFY2(freight, saved.dump().c_str());
        QTRY_VERIFY_WITH_TIMEOUT(bm->isSaved, 10000);
        QPointer<BillInfoPage> gone = made;
        roads::click(made->titleLabel());
        roads::press(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!gone || !gone->isVisible(), 10000);
    }

};

ERP_WIDGET_TEST_MAIN(TstRoadBillWindow)
#include "tst_road_bill_window.moc"

} // namespace tst_road_bill_window
