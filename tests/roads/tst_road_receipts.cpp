// labels: integration gui
// The receipt road, driven through the whole program by keys against the stand-in with the demo
// firm: two sales on credit to a customer, then a receipt that writes the first off fully and the
// second partly, typed into the receipt form; the customer's statement then shows both as the
// receipt left them, and its closing debt is the customer's debt.
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/money_bill_form.h"
#include "nav/form_routes.h"
#include "forms/report/statement/statement_detail_form.h"
#include "pages/base/customer/customer_info_page.h"
#include "road_bill_support.h"
#include "util/pub_function.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/list/combo_selector.h"

#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QtTest>

namespace tst_road_receipts {

using Json = nlohmann::ordered_json;

const QString kCustomer = QStringLiteral("张记便利店");

class TstRoadReceipts : public QObject {
    Q_OBJECT
    roads::App m_app;

    // A sale to the customer typed by keys and posted on credit; its stored code.
    QString sellOnCredit(const QString &goodsCode, const QString &qty) {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill();
        if (!form)
            return {};
        roads::pickPartner(m_app.server(), form, QStringLiteral("张记"), kCustomer);
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), goodsCode, qty);
        if (QTest::currentTestFailed())
            return {};
        QStringList asked;
        const QString code = roads::postAndLeave(form, QStringLiteral("退出"), &asked);
        // Nothing received: the save asked whether the sale stays open.
        return asked.join(QLatin1Char('|')).contains(QStringLiteral("本单没有收款结清")) ? code : QString();
    }

    // A new receipt from the menu, once its opening requests ended.
    MoneyBillForm *openReceipt() {
        m_app.openFromMenu(QStringLiteral("资金"), QStringLiteral("收款单"));
        MoneyBillForm *form = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    form = qobject_cast<MoneyBillForm *>(FormRoutes::formTabController().selectedContent());
                    return form && form->moneyGrid();
                },
                15000) ||
            !roads::settle(m_app.server()))
            return nullptr;
        m_app.activate();
        return form;
    }

    static int rowOf(const roads::GridCells &cells, const QString &code) {
        return int(cells.column(QStringLiteral("code")).indexOf(code));
    }

    // The customer's record page opened from 销售 › 客户 by a click on its row and Enter, once it
    // has loaded.
    CustomerInfoPage *openCustomer(const QString &name) {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("客户"));
        QWidget *screen = FormRoutes::formTabController().selectedContent();
        LatticeGrid *grid = nullptr;
        int row = -1;
        if (!QTest::qWaitFor(
                [&] {
                    grid = roads::findGrid(screen);
                    row = int(roads::gridCells(grid).column(QStringLiteral("name")).indexOf(name));
                    return row >= 0;
                },
                15000) ||
            !roads::settle(m_app.server()))
            return nullptr;
        roads::clickCell(grid, row, QStringLiteral("name"));
        if (!QTest::qWaitFor([&] { return roads::currentRow(grid) == row; }, 5000))
            return nullptr;
        roads::press(Qt::Key_Return);
        QPointer<CustomerInfoPage> page;
        if (!QTest::qWaitFor(
                [&] {
                    page = roads::topDialog() ? roads::topDialog()->findChild<CustomerInfoPage *>() : nullptr;
                    return page && page->partsLoaded();
                },
                15000) ||
            !roads::settle(m_app.server()))
            return nullptr;
        return page;
    }

    // What the stand-in stores of a partner's posted bills: its trade bills (count, total, a
    // return counted negative) and its receipts (count, money).
    struct Dealings {
        qint64 bills = 0, receipts = 0;
        double billTotal = 0, received = 0;
    };
    Dealings storedDealings(qint64 tpId) {
        Dealings d;
        // (older bills may hold nulls)
        const auto number = [](const Json &b, const char *key) {
            const auto it = b.find(key);
            return it != b.end() && it->is_number() ? it->get<double>() : 0.0;
        };
        for (const Json &b : roads::stored(m_app.server(), QStringLiteral("bill_info"))) {
            const qint64 type = qint64(number(b, "type_id"));
            if (qint64(number(b, "tp_id")) != tpId || number(b, "status") < 1)
                continue;
            if (type == 1 || type == 2 || type == 4 || type == 5) {
                ++d.bills;
                d.billTotal += (type == 2 || type == 5 ? -1 : 1) *
                               (b.value("final_total", Json()).is_number() ? number(b, "final_total") : number(b, "total"));
            } else if (type == 14) {
                ++d.receipts;
                d.received += roads::paidCents(b) / 100.0;
            }
        }
        return d;
    }

private Q_SLOTS:
    // The demo firm sells on credit: no receipt account takes a sale's amount by itself.
    void initTestCase() { m_app.start(); }
    void cleanupTestCase() { m_app.stop(); }
    void cleanup() { roads::setTyping(roads::Typing::paced); }

    // Road 3: a receipt writing one sale off fully and another partly; the statement shows both.
    void receiptWritesOffTwoSales_data() { roads::typingWays(); }
    void receiptWritesOffTwoSales() {
        roads::useTyping();
        const QString first = sellOnCredit(QStringLiteral("G2001"), QStringLiteral("6"));
        QVERIFY(!first.isEmpty());
        const QString second = sellOnCredit(QStringLiteral("G2003"), QStringLiteral("4"));
        QVERIFY(!second.isEmpty());
        const QList<Json> firstBill = roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("code"), first);
        const QList<Json> secondBill = roads::storedWhere(m_app.server(), QStringLiteral("bill_info"), QStringLiteral("code"), second);
        QCOMPARE(firstBill.size(), 1);
        QCOMPARE(secondBill.size(), 1);
        const qint64 firstId = firstBill.first().value("id", qint64(0)), secondId = secondBill.first().value("id", qint64(0));
        // The customer's price level sets the prices: the amounts are the stored bills'.
        const double firstTotal = firstBill.first().value("final_total", 0.0);
        const double secondTotal = secondBill.first().value("final_total", 0.0);
        const double part = 30, received = firstTotal + part;
        QVERIFY2(firstTotal > 0 && secondTotal > part, qPrintable(QStringLiteral("%1 %2").arg(firstTotal).arg(secondTotal)));

        // The receipt from the menu: the customer, the first sale's amount and 30 received in cash,
        // the first sale written off fully, 30 of the second.
        MoneyBillForm *form = openReceipt();
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("张记"), kCustomer);
        LatticeGrid *writes = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((writes = roads::findGrid(form->writeGrid())) &&
                                     rowOf(roads::gridCells(writes), first) >= 0 && rowOf(roads::gridCells(writes), second) >= 0,
                                 15000);
        LatticeGrid *money = roads::findGrid(form->moneyGrid());
        QVERIFY(money);
        const int cash = int(roads::gridCells(money).column(QStringLiteral("name")).indexOf(QStringLiteral("现金")));
        QVERIFY2(cash >= 0, qPrintable(roads::gridCells(money).column(QStringLiteral("name")).join(',')));
        roads::retypeCell(m_app.server(), money, cash, QStringLiteral("money"), QString::number(received));
        QTRY_COMPARE(roads::gridCells(money).cell(cash, QStringLiteral("money")), roundToTotal(received));

        writes = roads::findGrid(form->writeGrid());
        // The whole open amount typed (the tick is driven in receiptByKeysOnly).
        int row = rowOf(roads::gridCells(writes), first);
        QCOMPARE(roads::gridCells(writes).cell(row, QStringLiteral("need_total")), roundToTotal(firstTotal));
        roads::retypeCell(m_app.server(), writes, row, QStringLiteral("write_money"), QString::number(firstTotal));
        QTRY_COMPARE(roads::gridCells(writes).cell(row, QStringLiteral("write_money")), roundToTotal(firstTotal));
        QTRY_COMPARE(roads::gridCells(writes).cell(row, QStringLiteral("un_total")), QString());
        row = rowOf(roads::gridCells(writes), second);
        if (writes->stateManager().isEditing())
            roads::press(Qt::Key_Escape);
        QTRY_VERIFY(!writes->stateManager().isEditing());
        roads::retypeCell(m_app.server(), writes, row, QStringLiteral("write_money"), QStringLiteral("30"));
        QTRY_COMPARE(roads::gridCells(writes).cell(row, QStringLiteral("write_money")), QStringLiteral("30"));
        QTRY_COMPARE(roads::gridCells(writes).cell(row, QStringLiteral("un_total")), roundToTotal(secondTotal - part));
        QTRY_VERIFY(roads::shownText(roads::findByName(QStringLiteral("writeSummary"), form)).contains(roundToCurrency(received)));

        // Posted by keys: Tab to the post button, Space.
        auto *post = form->findChild<QPushButton *>(QStringLiteral("saveButton"));
        QVERIFY(post);
        QVERIFY2(!post->text().isEmpty(), "the receipt's post button has no caption");
        QVERIFY(roads::pressUntil([post](QWidget *w) { return w == post; }));
        roads::press(Qt::Key_Space);
        const QString receiptCode = roads::leaveSaved(QStringLiteral("退出"));

        // What the service stored: the receipt's money and its two write-offs.
        const Json receipt = roads::storedBill(m_app.server(), receiptCode);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(receipt.value("type_id", 0), 14);
        QCOMPARE(receipt.value("status", 0), 1);
        QCOMPARE(roads::paidCents(receipt), qRound64(received * 100));
        QMap<qint64, qint64> written;
        for (const Json &w : receipt.value("write_off_list", Json::array()))
            written[w.value("id", qint64(0))] = qRound64(w.value("money", 0.0) * 100);
        QVERIFY2(!written.isEmpty(), receipt.dump().c_str());
        QCOMPARE(written, (QMap<qint64, qint64>{{firstId, qRound64(firstTotal * 100)}, {secondId, 3000}}));

        // The statement, as a user opens it: the customer's summary in a new sale's head.
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *sale = roads::shownGoodsBill();
        QVERIFY(sale);
        roads::pickPartner(m_app.server(), sale, QStringLiteral("张记"), kCustomer);
        QVERIFY(roads::settle(m_app.server()));
        roads::click(roads::waitForName(QStringLiteral("partnerSummaryButton"), sale));
        StatementDetailForm *statement = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (statement = qobject_cast<StatementDetailForm *>(FormRoutes::formTabController().selectedContent())), 15000);
        LatticeGrid *lines = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((lines = roads::findGrid(statement)) && rowOf(roads::gridCells(lines), first) >= 0 &&
                                     rowOf(roads::gridCells(lines), second) >= 0,
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
        const roads::GridCells shown = roads::gridCells(roads::findGrid(statement));
        const int a = rowOf(shown, first), b = rowOf(shown, second);
        QCOMPARE(shown.cell(a, QStringLiteral("final_total")), roundToTotal(firstTotal));
        QCOMPARE(shown.cell(a, QStringLiteral("bill_settle")), QStringLiteral("已结清"));
        QCOMPARE(shown.cell(a, QStringLiteral("debt_money")), QString());
        QCOMPARE(shown.cell(b, QStringLiteral("final_total")), roundToTotal(secondTotal));
        QCOMPARE(shown.cell(b, QStringLiteral("bill_settle")), QStringLiteral("部分结清"));
        // (the cell's text; its drawing adds the sign)
        QCOMPARE(shown.cell(b, QStringLiteral("debt_money")), roundToTotal(secondTotal - part));
        // The closing debt is the customer's debt, its opening debt included.
        const double debt = roads::storedWhere(m_app.server(), QStringLiteral("tp"), QStringLiteral("name"), kCustomer)
                                .first()
                                .value("debt", 0.0);
        const QStringList figures = statement->figureTexts();
        QVERIFY2(figures.value(4).endsWith(roundToCurrency(debt)), qPrintable(figures.join('|')));
    }

    // 资金 › 收款单 after a sale of today on credit: the form reads 收款单 as its tab does, today's
    // sale is offered (the open bills' dates reach today), ticked, and the receipt typed for it
    // writes it off; the statement shows it settled.
    void receiptWritesOffTodaysSale_data() { roads::typingWays(); }
    void receiptWritesOffTodaysSale() {
        roads::useTyping();
        const auto closing = qScopeGuard([this] { m_app.closeScreens(); });
        const QString sale = sellOnCredit(QStringLiteral("G2003"), QStringLiteral("3"));
        QVERIFY(!sale.isEmpty());
        const Json stored = roads::storedBill(m_app.server(), sale);
        if (QTest::currentTestFailed())
            return;
        const qint64 saleId = stored.value("id", qint64(0));
        const double total = stored.value("final_total", 0.0);
        QVERIFY(total > 0);
        MoneyBillForm *form = openReceipt();
        QVERIFY(form);
        const FormTabController &tabs = FormRoutes::formTabController();
        QCOMPARE(tabs.tabs().at(tabs.selectedIndex()).text, QStringLiteral("收款单"));
        QCOMPARE(roads::shownText(roads::findByName(QStringLiteral("billTypeName"), form)), QStringLiteral("收款单"));
        roads::pickPartner(m_app.server(), form, QStringLiteral("张记"), kCustomer);
        LatticeGrid *writes = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((writes = roads::findGrid(form->writeGrid())) && rowOf(roads::gridCells(writes), sale) >= 0,
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
        int row = rowOf(roads::gridCells(writes), sale);
        QCOMPARE(roads::gridCells(writes).cell(row, QStringLiteral("date")), today);
        QCOMPARE(roads::gridCells(writes).cell(row, QStringLiteral("need_total")), roundToTotal(total));
        const QString range = roads::shownTexts(roads::findByName(QStringLiteral("writeDates"), form)).join('|');
        QVERIFY2(range.contains(today), qPrintable(range));

        // The amount received in cash, then the sale's tick.
        LatticeGrid *money = roads::findGrid(form->moneyGrid());
        QVERIFY(money);
        const int cash = int(roads::gridCells(money).column(QStringLiteral("name")).indexOf(QStringLiteral("现金")));
        QVERIFY(cash >= 0);
        roads::retypeCell(m_app.server(), money, cash, QStringLiteral("money"), QString::number(total));
        QTRY_COMPARE(roads::gridCells(money).cell(cash, QStringLiteral("money")), roundToTotal(total));
        if (money->stateManager().isEditing())
            roads::press(Qt::Key_Escape);
        writes = roads::findGrid(form->writeGrid());
        row = rowOf(roads::gridCells(writes), sale);
        roads::clickCell(writes, row, QStringLiteral("select"));
        QTRY_COMPARE(roads::gridCells(writes).cell(row, QStringLiteral("write_money")), roundToTotal(total));
        QTRY_COMPARE(roads::gridCells(writes).cell(row, QStringLiteral("un_total")), QString());

        auto *post = form->findChild<QPushButton *>(QStringLiteral("saveButton"));
        QVERIFY(post);
        QVERIFY(roads::pressUntil([post](QWidget *w) { return w == post; }));
        roads::press(Qt::Key_Space);
        const QString receiptCode = roads::leaveSaved(QStringLiteral("退出"));
        const Json receipt = roads::storedBill(m_app.server(), receiptCode);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(receipt.value("type_id", 0), 14);
        QCOMPARE(receipt.value("status", 0), 1);
        QCOMPARE(roads::paidCents(receipt), qRound64(total * 100));
        QMap<qint64, qint64> written;
        for (const Json &w : receipt.value("write_off_list", Json::array()))
            written[w.value("id", qint64(0))] = qRound64(w.value("money", 0.0) * 100);
        QCOMPARE(written, (QMap<qint64, qint64>{{saleId, qRound64(total * 100)}}));

        // The customer's statement, opened from a new sale's head: the sale settled.
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *next = roads::shownGoodsBill();
        QVERIFY(next);
        roads::pickPartner(m_app.server(), next, QStringLiteral("张记"), kCustomer);
        QVERIFY(roads::settle(m_app.server()));
        roads::click(roads::waitForName(QStringLiteral("partnerSummaryButton"), next));
        StatementDetailForm *statement = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (statement = qobject_cast<StatementDetailForm *>(FormRoutes::formTabController().selectedContent())), 15000);
        LatticeGrid *lines = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((lines = roads::findGrid(statement)) && rowOf(roads::gridCells(lines), sale) >= 0, 15000);
        QVERIFY(roads::settle(m_app.server()));
        const roads::GridCells shown = roads::gridCells(roads::findGrid(statement));
        QCOMPARE(shown.cell(rowOf(shown, sale), QStringLiteral("bill_settle")), QStringLiteral("已结清"));
        QCOMPARE(shown.cell(rowOf(shown, sale), QStringLiteral("debt_money")), QString());
    }

    // The customer's record after the sales and receipts of the roads above: 交易信息 counts
    // its stored trade bills and receipts with their sums.
    void tradeInfoCountsTheBills() {
        const auto closing = qScopeGuard([this] { m_app.closeScreens(); });
        const QList<Json> customer = roads::storedWhere(m_app.server(), QStringLiteral("tp"), QStringLiteral("name"), kCustomer);
        QCOMPARE(customer.size(), 1);
        const Dealings d = storedDealings(customer.first().value("id", qint64(0)));
        QVERIFY2(d.bills >= 3 && d.receipts >= 1, qPrintable(QStringLiteral("%1 %2").arg(d.bills).arg(d.receipts)));
        CustomerInfoPage *page = openCustomer(kCustomer);
        QVERIFY(page);
        const auto or0 = [](const QString &t) { return t.isEmpty() ? QStringLiteral("0") : t; };
        const QString expected = QStringLiteral("交易%1单%2，收款%3笔%4")
                                     .arg(d.bills)
                                     .arg(or0(roundToTotal(d.billTotal)))
                                     .arg(d.receipts)
                                     .arg(or0(roundToTotal(d.received)));
        // (the value is drawn as rich text: its words are read inside it)
        QTRY_VERIFY2(roads::shownTexts(roads::findByName(QStringLiteral("trade"), page)).join('|').contains(expected),
                     qPrintable(roads::shownTexts(roads::findByName(QStringLiteral("trade"), page)).join('|') +
                                QStringLiteral(" / ") + expected));
    }

    // A receipt by keys: the partner typed where the new receipt opens, the amount typed where
    // the pick leaves the keyboard, Enter on to the next row's amount, then the tick of an open
    // sale reached by the arrows and set by Space. Typed with pauses, as on a loaded machine.
    void receiptByKeysOnly_data() { roads::typingWays(); }
    void receiptByKeysOnly() {
        roads::useTyping();
        const QString sale = sellOnCredit(QStringLiteral("G2001"), QStringLiteral("2"));
        QVERIFY(!sale.isEmpty());
        MoneyBillForm *form = openReceipt();
        QVERIFY(form);
        const auto selector = [form]() -> ComboSelector * {
            auto *c = form->findChild<PartnerSelector *>();
            return c && c->isVisible() ? c->selector() : nullptr;
        };
        QTRY_VERIFY(selector() && selector()->isAncestorOf(roads::focused()));
        roads::type(QStringLiteral("张记"), 60);
        QTRY_VERIFY_WITH_TIMEOUT(selector() && selector()->popupOpen() && !selector()->loading() &&
                                     !selector()->rowWidgets().isEmpty(),
                                 10000);
        roads::press(Qt::Key_Down);
        QTRY_VERIFY(selector() && selector()->rowWidgets().contains(roads::focused()));
        roads::press(Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(form->bm->tp.name, kCustomer, 10000);
        // The pick leaves the keyboard in the money grid, on the first account's amount.
        LatticeGrid *money = roads::findGrid(form->moneyGrid());
        QVERIFY(money);
        QTRY_VERIFY_WITH_TIMEOUT(money->isAncestorOf(roads::focused()) || roads::focused() == money, 10000);
        QTRY_COMPARE(roads::currentField(money), QStringLiteral("money"));
        QCOMPARE(roads::currentRow(money), 0);
        QVERIFY(roads::settle(m_app.server()));
        // The amount typed with pauses; the footer rebuilt as it changes keeps the keys.
        roads::type(QStringLiteral("12"), 80);
        roads::press(Qt::Key_Return);
        QTRY_COMPARE(roads::gridCells(money).cell(0, QStringLiteral("money")), QStringLiteral("12"));
        QTRY_VERIFY(money->isAncestorOf(roads::focused()) || roads::focused() == money);
        // Enter goes on through the row's comment (the tick passed) to the next row's amount: what
        // is typed now lands there.
        QVERIFY(roads::pressUntil([money](QWidget *) { return roads::currentRow(money) == 1; }, Qt::Key_Return,
                                  Qt::NoModifier, 4));
        QCOMPARE(roads::currentField(money), QStringLiteral("money"));
        roads::type(QStringLiteral("3"), 80);
        roads::press(Qt::Key_Return);
        QTRY_COMPARE(roads::gridCells(money).cell(1, QStringLiteral("money")), QStringLiteral("3"));
        QTRY_COMPARE(form->bm->cash.sumMoney, 15.0);

        // The open sale's tick, reached by keys in the write-off grid and set by Space: Tab into
        // the grid makes its first amount cell current, so the arrows have a cell to move from.
        LatticeGrid *writes = roads::findGrid(form->writeGrid());
        QVERIFY(writes);
        const int row = rowOf(roads::gridCells(writes), sale);
        QVERIFY(row >= 0);
        if (money->stateManager().isEditing())
            roads::press(Qt::Key_Escape);
        QVERIFY(roads::pressUntil([writes](QWidget *w) { return w == writes; }));
        QTRY_COMPARE(roads::currentField(writes), QStringLiteral("write_money"));
        QCOMPARE(roads::currentRow(writes), 0);
        for (int i = 0; i < row; ++i)
            roads::press(Qt::Key_Down);
        QTRY_COMPARE(roads::currentRow(writes), row);
        for (int i = 0; i < 12 && roads::currentField(writes) != QLatin1String("select"); ++i)
            roads::press(Qt::Key_Right);
        QCOMPARE(roads::currentField(writes), QStringLiteral("select"));
        const QString open = roads::gridCells(writes).cell(row, QStringLiteral("need_total"));
        roads::press(Qt::Key_Space);
        QTRY_COMPARE(roads::gridCells(writes).cell(row, QStringLiteral("write_money")), open);
        QTRY_COMPARE(roads::gridCells(writes).cell(row, QStringLiteral("un_total")), QString());
    }

    // The customer picked by keys while one of its look-ups answers late; another name is typed
    // into the partner field meanwhile. The late answer rebuilds the head: the typing, the caret
    // and the keys stay in the field, and Enter picks the second customer.
    void typingAnotherCustomerOverALateAnswer_data() {
        QTest::addColumn<QString>("late");
        QTest::newRow("totals late") << "report/account/total";
        QTest::newRow("write-off list late") << "report/account/bill";
    }
    void typingAnotherCustomerOverALateAnswer() {
        QFETCH(QString, late);
        const auto closing = qScopeGuard([this] { m_app.closeScreens(); });
        MoneyBillForm *form = openReceipt();
        QVERIFY(form);
        roads::retypePartnerWhileLate(m_app.server(), form, late, QStringLiteral("张记"), kCustomer,
                                      QStringLiteral("李氏批"), QStringLiteral("李氏批发"));
        if (QTest::currentTestFailed())
            return;
        // The write-off list last asked for is the second customer's.
        QCOMPARE(form->bm->tp.id, std::optional<qint64>(3));
        const QList<standin::Request> lists = m_app.server().requestsTo(QStringLiteral("report/account/bill"));
        QVERIFY(!lists.isEmpty());
        QCOMPARE(lists.last().queryValue(QStringLiteral("tp_id")).value_or(QString()), QStringLiteral("3"));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadReceipts)
#include "tst_road_receipts.moc"

} // namespace tst_road_receipts
