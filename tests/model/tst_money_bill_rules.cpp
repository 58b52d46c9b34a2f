// The money and expense bill forms' headless rules: the words of a type, the write-off
// summary with a fixed clock, and the checks before an expense bill is saved.
#include "model/bill/bill_model.h"
#include "model/bill/bill_status.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "model/bill/money_bill_rules.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/time_utils.h"

#include <QCoroTimer>
#include <QtTest>

namespace tst_money_bill_rules {

namespace {
TpAcntBillData openBill(double finalTotal, double cash, const std::optional<QString> &date, double write = 0) {
    TpAcntBillData b;
    b.id = 1;
    b.typeId = BillType::Sale;
    b.finalTotal = finalTotal;
    b.cashMoney = cash;
    b.date = date;
    b.writeMoney = write;
    return b;
}
const QDateTime kNow(QDate(2026, 12, 16), QTime(10, 30));
} // namespace

class TstMoneyBillRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    void line(BillSubject &group, const QString &code, double money) {
        group.findAddItem(code, 0, {.money = money, .name = code});
        group.refreshMoney();
    }

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        TimeUtils::clock = [] { return kNow; };
    }
    void cleanupTestCase() {
        TimeUtils::clock = nullptr;
        m_bill.reset();
        Firm::reset();
        m_prefs.reset();
    }
    void init() {
        firmFormat() = FirmFormat{};
        firmFormat().decimalTotal = 2;
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::Expense;
    }
    void cleanup() {
        m_bill.reset();
        m_dialogs.reset(); // before the next one is installed: its end resets the hooks
    }

    void typeWords_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("cash");
        QTest::addColumn<QString>("expense");
        QTest::newRow("payment 13") << qint64(13) << "付款" << "收入";
        QTest::newRow("receipt 14") << qint64(14) << "收款" << "收入";
        QTest::newRow("expense 15") << qint64(15) << "付款" << "费用";
        QTest::newRow("income 16") << qint64(16) << "收款" << "收入";
    }
    void typeWords() {
        QFETCH(qint64, type);
        QFETCH(QString, cash);
        QFETCH(QString, expense);
        QCOMPARE(moneybill::cashTypeName(BillType{type}), cash);
        QCOMPARE(moneybill::expenseTypeName(BillType{type}), expense);
    }

    // Counted lines (a write-off or nothing open), open amounts in exact decimals, and the
    // range of the bill dates at 23:59:59 with an unreadable date counting as now.
    void writeTotal() {
        const QList<TpAcntBillData> bills{openBill(500, 200, QStringLiteral("2026-12-01"), 300),
                                          openBill(0.3, 0.1, QStringLiteral("not a date"), 0.1),
                                          openBill(80, 80, QStringLiteral("2026-12-10")),
                                          openBill(100, 0, QStringLiteral("2026-11-20"))};
        const moneybill::WriteTotal w = moneybill::calcWriteTotal(bills, kNow);
        QCOMPARE(w.writeCount, 3); // 300, 0.1 and the settled one
        QCOMPARE(w.writeTotal, 300.1);
        QCOMPARE(w.unWriteTotal, 400.2); // 300 + 0.2 + 0 + 100, no binary residue
        QCOMPARE(w.billStart, QDateTime(QDate(2026, 11, 20), QTime(23, 59, 59)));
        // The unreadable date is now, later than every bill day.
        QCOMPARE(w.billEnd, kNow);

        const moneybill::WriteTotal none = moneybill::calcWriteTotal({}, kNow);
        QCOMPARE(none.billStart, kNow.addDays(-365));
        QCOMPARE(none.billEnd, kNow);
        QCOMPARE(none.writeCount, 0);

        // A bill of today is less than a day before now: the start stays now.
        const moneybill::WriteTotal today = moneybill::calcWriteTotal({openBill(10, 0, QStringLiteral("2026-12-16"))}, kNow);
        QCOMPARE(today.billStart, kNow);
        QCOMPARE(today.billEnd, QDateTime(QDate(2026, 12, 16), QTime(23, 59, 59)));
    }

    // The expense bill's checks: the two toasts, unequal sums without a partner, and the
    // confirmations of a posting with and without a partner.
    void expensePrepare_data() {
        QTest::addColumn<QList<double>>("expenses");
        QTest::addColumn<QList<double>>("cash");
        QTest::addColumn<bool>("partner");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("go");
        QTest::addColumn<QString>("said");
        const QString action = BS::getActionName(BillType::Expense, 1);
        QTest::newRow("no expense") << QList<double>{} << QList<double>{100} << false << 0 << true << false
                                    << "toast:没有录入任何费用的金额，无法保存";
        QTest::newRow("no cash") << QList<double>{100} << QList<double>{} << false << 0 << true << false
                                 << "toast:没有录入付款金额，无法保存";
        QTest::newRow("unequal, no partner") << QList<double>{100} << QList<double>{80} << false << 1 << true << false
                                             << "tips:合计【费用 金额】和合计【付款 金额】不相等，不能入账！";
        QTest::newRow("0.1 + 0.2 against 0.3") << QList<double>{0.1, 0.2} << QList<double>{0.3} << false << 0 << true
                                               << true << "";
        QTest::newRow("equal, post") << QList<double>{60, 40} << QList<double>{100} << false << 1 << true << true
                                     << QStringLiteral("confirm:%1后，将更新财务收支信息\n\n确认%1吗?").arg(action);
        QTest::newRow("equal, post refused") << QList<double>{60, 40} << QList<double>{100} << false << 1 << false
                                             << false << QStringLiteral("confirm:%1后").arg(action);
        QTest::newRow("unequal, partner, draft") << QList<double>{100} << QList<double>{80} << true << 0 << true << true
                                                 << "";
        QTest::newRow("unequal, partner, post")
            << QList<double>{100} << QList<double>{80} << true << 1 << true << true
            << QStringLiteral("confirm:%1后，将更新财务收支信息，差额将计入【华联超市】往来账款").arg(action);
    }
    void expensePrepare() {
        QFETCH(QList<double>, expenses);
        QFETCH(QList<double>, cash);
        QFETCH(bool, partner);
        QFETCH(int, state);
        QFETCH(bool, answer);
        QFETCH(bool, go);
        QFETCH(QString, said);
        for (int i = 0; i < expenses.size(); ++i)
            line(m_bill->expenses, QStringLiteral("64030%1").arg(i + 1), expenses[i]);
        line(m_bill->expenses, QStringLiteral("640309"), 0);
        for (int i = 0; i < cash.size(); ++i)
            line(m_bill->cash, QStringLiteral("100%1").arg(i + 1), cash[i]);
        if (partner) {
            m_bill->tp.id = 501;
            m_bill->tp.name = QStringLiteral("华联超市");
        }
        m_dialogs->confirmAnswers = {answer};
        QCOMPARE(testenv::wait(moneybill::expenseSaveBillPrepare(m_bill.get(), state)), go);
        QStringList asked;
        for (const QString &t : m_dialogs->toasts)
            asked << QStringLiteral("toast:") + t;
        for (const QString &t : m_dialogs->tips)
            asked << QStringLiteral("tips:") + t;
        for (const QString &t : m_dialogs->confirms)
            asked << QStringLiteral("confirm:") + t;
        if (said.isEmpty()) {
            QVERIFY2(asked.isEmpty(), qPrintable(asked.join('|')));
        } else {
            QCOMPARE(asked.size(), 1);
            QVERIFY2(asked[0].startsWith(said), qPrintable(asked[0]));
        }
    }

    // The bill closed or freed while the post's question is open: a yes then posts nothing.
    void expensePrepareWhileTheBillGoes_data() {
        QTest::addColumn<int>("end"); // 0 stays, 1 closed, 2 freed
        for (const auto &[name, end] : {std::pair{"stays", 0}, std::pair{"closed", 1}, std::pair{"freed", 2}})
            QTest::newRow(name) << end;
    }
    void expensePrepareWhileTheBillGoes() {
        QFETCH(int, end);
        const bool closed = end == 1, freed = end == 2;
        line(m_bill->expenses, QStringLiteral("640301"), 100);
        line(m_bill->cash, QStringLiteral("1001"), 100);
        DialogHooks::showConfirm = [](ConfirmRequest) -> QCoro::Task<bool> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(50)); // the user thinks it over
            co_return true;
        };
        QCoro::Task<bool> preparing = moneybill::expenseSaveBillPrepare(m_bill.get(), 1);
        QVERIFY(!preparing.isReady());
        if (closed)
            m_bill->work().end();
        if (freed)
            m_bill.reset();
        QCOMPARE(testenv::wait(std::move(preparing)), !closed && !freed);
    }
};

QTEST_GUILESS_MAIN(TstMoneyBillRules)

#include "tst_money_bill_rules.moc"

} // namespace tst_money_bill_rules
