// labels: integration gui
// The money a day leaves and the records the program writes back, driven through the whole program
// against the stand-in with the demo firm: the records the firm's answers fill are written back
// whole (no field left unset), and a sale's freight paid by the firm from the till books as one
// payment in the money journal.
#include "forms/base/tp/price_level_form.h"
#include "forms/bill/goods_bill_form.h"
#include "nav/form_routes.h"
#include "forms/report/bill/account_detail_total_form.h"
#include "forms/report/finance/finance_cash_form.h"
#include "forms/report/finance/finance_detail_form.h"
#include "forms/report/statement/expire_statement_detail_form.h"
#include "forms/report/statement/expire_statement_list_form.h"
#include "log_capture.h"
#include "road_bill_support.h"
#include "widget_test_main.h"
#include "widgets/dialog/dialog_route.h"

#include "widgets/grid/lattice_grid/ui/lattice_grid.h"

#include <QRegularExpression>
#include <QtTest>

#include <memory>

namespace tst_road_day_money {

using Json = nlohmann::ordered_json;

const QString kCash = QStringLiteral("现金");

qint64 cents(double v) { return qRound64(v * 100); }
qint64 cents(const QString &shown) {
    QString t = shown;
    t.remove(QLatin1Char(',')).remove(QStringLiteral("¥")).remove(QLatin1Char(' '));
    return qRound64(t.toDouble() * 100);
}

class TstRoadDayMoney : public QObject {
    Q_OBJECT
    roads::App m_app;
    std::unique_ptr<testenv::LogCapture> m_log; // the whole run's record log, from sign-in on

    // The log lines of a record written with a field it never got.
    QStringList unsetFieldLines() const {
        QStringList out;
        for (const QString &l : m_log->lines())
            if (l.contains(QStringLiteral("has not been initialized")))
                out << l;
        return out;
    }

    // 资金 › 资金流水 as the menu opens it; the balance its cash row shows, in cents (0 when the
    // journal has no cash row; the cash rows of every shop summed). Sets *ok false when the screen did not come.
    qint64 shownCashBalance(bool *ok) {
        *ok = false;
        m_app.openFromMenu(QStringLiteral("资金"), QStringLiteral("资金流水"));
        FinanceCashForm *form = nullptr;
        if (!QTest::qWaitFor([&] { return (form = shown<FinanceCashForm>()) != nullptr; }, 15000) ||
            !roads::settle(m_app.server()))
            return 0;
        LatticeGrid *grid = roads::findGrid(form);
        if (!grid)
            return 0;
        *ok = true;
        const roads::GridCells cells = roads::gridCells(grid);
        qint64 balance = 0;
        const QStringList names = cells.column(QStringLiteral("subject_name"));
        for (int row = 0; row < names.size(); ++row)
            if (names.at(row) == kCash)
                balance += cents(cells.cell(row, QStringLiteral("balance")));
        return balance;
    }

    // A double-click on a row's cell, the way the window system sends it after a click.
    static void doubleClickRow(LatticeGrid *grid, int row, const QString &field) {
        LatticeColumnPtr column;
        for (const LatticeColumnPtr &c : grid->stateManager().columns())
            if (c && c->field == field)
                column = c;
        QVERIFY(column);
        const std::optional<QRectF> at = grid->cellRect(row, *column);
        QVERIFY(at);
        QTest::qWait(LatticeGrid::kDoubleTapMs + 50); // apart from the earlier press
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, at->center().toPoint());
        QTest::mouseDClick(grid, Qt::LeftButton, Qt::NoModifier, at->center().toPoint());
        QTest::mouseRelease(grid, Qt::LeftButton, Qt::NoModifier, at->center().toPoint());
    }

    // The shown screen of a kind: the selected tab's, or the top dialog's.
    template <typename W> static W *shown() {
        if (auto *w = qobject_cast<W *>(FormRoutes::formTabController().selectedContent()))
            return w;
        DialogRoute *top = roads::topDialog();
        return top ? top->findChild<W *>() : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        m_log = std::make_unique<testenv::LogCapture>();
        m_app.start({.account = QString()});
        m_app.signIn(roads::kDemoAccount, roads::kDemoPassword);
    }
    void cleanupTestCase() {
        m_app.stop();
        m_log.reset();
    }
    void cleanup() {
        roads::setTyping(roads::Typing::paced);
        m_app.closeScreens();
    }

    // 销售 › 价格等级 fills its grid by writing each of the firm's levels: every level the firm
    // answers is written whole, so the grid shows them all and the log stays quiet.
    void priceLevelsAreWrittenWhole() {
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("价格等级"));
        PriceLevelForm *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (form = qobject_cast<PriceLevelForm *>(FormRoutes::formTabController().selectedContent())), 15000);
        QVERIFY(roads::settle(m_app.server()));
        const QList<Json> levels = roads::stored(m_app.server(), QStringLiteral("price_level"));
        QVERIFY(!levels.isEmpty());
        LatticeGrid *grid = roads::findGrid(form);
        QVERIFY(grid);
        QStringList names;
        for (const Json &l : levels)
            names << QString::fromStdString(l.value("name", std::string()));
        QTRY_COMPARE_WITH_TIMEOUT(roads::gridCells(grid).column(QStringLiteral("name")), names, 10000);
        QVERIFY2(unsetFieldLines().isEmpty(), qPrintable(unsetFieldLines().join(QLatin1Char('\n'))));
    }

    // A sale whose freight the firm advances from the till (我方垫付, paid from 现金): the bill
    // sends the fee once and the cash that paid it once, and the journal's cash row moves by what
    // the till took in less the freight paid out. Typed paced and as a burst.
    void aFreightPaidFromTheTillLeavesTheTill_data() { roads::typingWays(); }
    void aFreightPaidFromTheTillLeavesTheTill() {
        roads::useTyping();
        bool ok = false;
        const qint64 before = shownCashBalance(&ok);
        QVERIFY(ok);
        m_app.closeScreens();
        m_app.openFromMenu(QStringLiteral("销售"), QStringLiteral("销售单"));
        GoodsBillForm *form = roads::shownGoodsBill(4);
        QVERIFY(form);
        roads::pickPartner(m_app.server(), form, QStringLiteral("李氏"), QStringLiteral("李氏批发"));
        roads::typeGoodsLine(m_app.server(), form, QStringLiteral("code"), QStringLiteral("G2001"), QStringLiteral("10"),
                             QStringLiteral("3"));
        if (QTest::currentTestFailed())
            return;
        roads::typeExpense(m_app.server(), form, QStringLiteral("运费"), QStringLiteral("8"));
        if (QTest::currentTestFailed())
            return;
        const QString code = roads::postAndLeave(form);
        QVERIFY(!code.isEmpty());
        const Json bill = roads::storedBill(m_app.server(), code);
        QVERIFY(!QTest::currentTestFailed());
        // What the bill says moved through the till: cash taken in, and the freight paid from it.
        qint64 fee = 0, feePaid = 0, taken = 0;
        for (const Json &line : bill.value("subject", Json::array())) {
            const QString name = QString::fromStdString(line.value("name", std::string()));
            const QString lineCode = QString::fromStdString(line.value("code", std::string()));
            const qint64 money = cents(line.value("money", 0.0));
            if (name == QStringLiteral("运费") && lineCode.startsWith(QStringLiteral("6403"))) {
                QCOMPARE(line.value("type", -1), 0);
                fee += money;
            } else if (name == kCash && line.value("type", 0) == 2) {
                feePaid += money;
            } else if (name == kCash) {
                taken += money;
            }
        }
        QCOMPARE(fee, 800);
        QCOMPARE(feePaid, 800);
        m_app.closeScreens();
        const qint64 after = shownCashBalance(&ok);
        QVERIFY(ok);
        QCOMPARE(after - before, taken - feePaid);
    }

    // 资金 › 资金明细统计 lists the money lines of the firm's bills: each row shows its bill's
    // date and its amount, the freight paid from the till above among them.
    void accountDetailShowsDatesAndAmounts() {
        m_app.openFromMenu(QStringLiteral("资金"), QStringLiteral("资金明细统计"));
        QWidget *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = qobject_cast<AccountDetailTotalForm *>(
                                      FormRoutes::formTabController().selectedContent())),
                                 15000);
        QVERIFY(roads::settle(m_app.server()));
        LatticeGrid *grid = roads::findGrid(form);
        QVERIFY(grid);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::gridCells(grid).rows.isEmpty(), 10000);
        const roads::GridCells cells = roads::gridCells(grid);
        for (int row = 0; row < cells.rows.size(); ++row) {
            QVERIFY2(!cells.cell(row, QStringLiteral("bill_date")).isEmpty(), qPrintable(cells.rows.at(row).join(u'|')));
            QVERIFY2(!cells.cell(row, QStringLiteral("total")).isEmpty(), qPrintable(cells.rows.at(row).join(u'|')));
        }
        QVERIFY(cells.column(QStringLiteral("name")).contains(QStringLiteral("运费")));
    }

    // 资金 › 超期应收: each customer's 查看 lists as many bills as its row counts, each a bill
    // the firm has, and each opens as its own bill.
    void everyOverdueBillOpens() {
        m_app.openFromMenu(QStringLiteral("资金"), QStringLiteral("超期应收"));
        ExpireStatementListForm *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = shown<ExpireStatementListForm>()), 15000);
        QVERIFY(roads::settle(m_app.server()));
        QStringList known;
        for (const Json &b : roads::stored(m_app.server(), QStringLiteral("bill_info")))
            known << QString::fromStdString(b.value("code", std::string()));
        LatticeGrid *grid = roads::findGrid(list);
        QVERIFY(grid);
        const QList<Json> overdue = roads::stored(m_app.server(), QStringLiteral("statement_expire"));
        QVERIFY(!overdue.isEmpty());
        QTRY_COMPARE(roads::gridCells(grid).column(QStringLiteral("name")).size(), overdue.size());
        for (int row = 0; row < overdue.size(); ++row) {
            const QString name = roads::gridCells(grid).cell(row, QStringLiteral("name"));
            QString count = roads::gridCells(grid).cell(row, QStringLiteral("bill_count"));
            count.remove(QRegularExpression(QStringLiteral("[^0-9]")));
            doubleClickRow(grid, row, QStringLiteral("name"));
            ExpireStatementDetailForm *detail = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((detail = shown<ExpireStatementDetailForm>()), 15000);
            QVERIFY(roads::settle(m_app.server()));
            LatticeGrid *bills = roads::findGrid(detail);
            QVERIFY(bills);
            QTRY_COMPARE(QString::number(detail->loadedBills().size()), count);
            const QStringList codes = roads::gridCells(bills).column(QStringLiteral("bill_code"));
            for (int b = 0; b < codes.size(); ++b) {
                QVERIFY2(known.contains(codes.at(b)), qPrintable(name + QLatin1Char(' ') + codes.at(b)));
                doubleClickRow(bills, b, QStringLiteral("bill_code"));
                QTRY_VERIFY_WITH_TIMEOUT(
                    [&] {
                        auto *bill = shown<GoodsBillForm>();
                        return bill && bill->bm && bill->bm->code == codes.at(b);
                    }(),
                    15000);
                QVERIFY(roads::settle(m_app.server()));
                m_app.closeScreens();
                m_app.openFromMenu(QStringLiteral("资金"), QStringLiteral("超期应收"));
                QTRY_VERIFY_WITH_TIMEOUT((list = shown<ExpireStatementListForm>()), 15000);
                QVERIFY(roads::settle(m_app.server()));
                grid = roads::findGrid(list);
                QTRY_COMPARE(roads::gridCells(grid).column(QStringLiteral("name")).size(), overdue.size());
                doubleClickRow(grid, row, QStringLiteral("name"));
                QTRY_VERIFY_WITH_TIMEOUT((detail = shown<ExpireStatementDetailForm>()), 15000);
                QVERIFY(roads::settle(m_app.server()));
                bills = roads::findGrid(detail);
                QVERIFY(bills);
                QTRY_COMPARE(roads::gridCells(bills).column(QStringLiteral("bill_code")), codes);
            }
            m_app.closeScreens();
            m_app.openFromMenu(QStringLiteral("资金"), QStringLiteral("超期应收"));
            QTRY_VERIFY_WITH_TIMEOUT((list = shown<ExpireStatementListForm>()), 15000);
            QVERIFY(roads::settle(m_app.server()));
            grid = roads::findGrid(list);
            QTRY_COMPARE(roads::gridCells(grid).column(QStringLiteral("name")).size(), overdue.size());
        }
    }

    // 资金 › 资金流水: a double-click on the cash row opens its ledger, which lists the cash
    // lines of the period's bills, each a bill the firm has that opens as its own bill, adding up
    // to the row's balance.
    void cashRowOpensItsLedger() {
        m_app.openFromMenu(QStringLiteral("资金"), QStringLiteral("资金流水"));
        FinanceCashForm *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shown<FinanceCashForm>()), 15000);
        QVERIFY(roads::settle(m_app.server()));
        LatticeGrid *grid = roads::findGrid(form);
        QVERIFY(grid);
        QTRY_VERIFY_WITH_TIMEOUT(roads::gridCells(grid).column(QStringLiteral("subject_name")).contains(kCash), 10000);
        const roads::GridCells rows = roads::gridCells(grid);
        const int cash = int(rows.column(QStringLiteral("subject_name")).indexOf(kCash));
        const qint64 balance = cents(rows.cell(cash, QStringLiteral("balance")));
        doubleClickRow(grid, cash, QStringLiteral("subject_name"));
        FinanceDetailForm *ledger = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((ledger = shown<FinanceDetailForm>()), 15000);
        QVERIFY(roads::settle(m_app.server()));
        LatticeGrid *lines = roads::findGrid(ledger);
        QVERIFY(lines);
        QTRY_VERIFY_WITH_TIMEOUT(!roads::gridCells(lines).rows.isEmpty(), 10000);
        const roads::GridCells posted = roads::gridCells(lines);
        QStringList known;
        for (const Json &b : roads::stored(m_app.server(), QStringLiteral("bill_info")))
            known << QString::fromStdString(b.value("code", std::string()));
        qint64 sum = 0;
        for (int row = 0; row < posted.rows.size(); ++row) {
            QVERIFY2(known.contains(posted.cell(row, QStringLiteral("bill_code"))), qPrintable(posted.rows.at(row).join(u'|')));
            sum += cents(posted.cell(row, QStringLiteral("total")));
        }
        QCOMPARE(sum, balance);
        const QString first = posted.cell(0, QStringLiteral("bill_code"));
        doubleClickRow(lines, 0, QStringLiteral("bill_code"));
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                auto *bill = shown<GoodsBillForm>();
                return bill && bill->bm && bill->bm->code == first;
            }() || [&] {
                // A receipt or payment opens in its own form.
                QWidget *w = FormRoutes::formTabController().selectedContent();
                return w && w != ledger && roads::shownTexts(w).contains(first);
            }(),
            15000);
        QVERIFY(roads::settle(m_app.server()));
    }

    // Everything the run has done so far wrote its records whole.
    void theRunWritesNoRecordWithAnUnsetField() {
        QVERIFY2(unsetFieldLines().isEmpty(), qPrintable(unsetFieldLines().join(QLatin1Char('\n'))));
    }
};

ERP_WIDGET_TEST_MAIN(TstRoadDayMoney)
#include "tst_road_day_money.moc"

} // namespace tst_road_day_money
