// labels: integration gui
// The receipt road, driven through the whole program by keys against the stand-in with the demo
// firm: two sales on credit to a customer, then a receipt that writes the first off fully and the
// second partly, typed into the receipt form; the customer's statement then shows both as the
// receipt left them, and its closing debt is the customer's debt.
#include "forms/bill/common/bill_head_pickers.h"
#include "forms/bill/goods_bill_form.h"
#include "forms/bill/money_bill_form.h"
#include "forms/form_routes.h"
#include "forms/report/statement/statement_detail_form.h"
#include "road_bill_support.h"
#include "util/pub_function.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/grid/form_grid/form_grid.h"
#include "widgets/grid/lattice_grid/ui/lattice_grid.h"
#include "widgets/list/combo_selector.h"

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

private Q_SLOTS:
    void initTestCase() {
        // A shop that sells on credit: no receipt account takes a sale's amount by itself.
        m_app.start({.account = QString()});
        QList<Json> &config = m_app.server().store().collection(QStringLiteral("system_config")).rows;
        QVERIFY(!config.isEmpty());
        config.first()["default_cash_code"] = "";
        m_app.signIn(roads::kDemoAccount, roads::kDemoPassword);
    }
    void cleanupTestCase() { m_app.stop(); }

    // Road 3: a receipt writing one sale off fully and another partly; the statement shows both.
    void receiptWritesOffTwoSales() {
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

    // A receipt by keys: the partner typed where the new receipt opens, the amount typed where
    // the pick leaves the keyboard, Enter on to the next row's amount, then the tick of an open
    // sale reached by the arrows and set by Space. Typed with pauses, as on a loaded machine.
    void receiptByKeysOnly() {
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
