// The account form's row rules: duplicates on choosing and before saving, the checks of a
// save, and the amount ↔ new balance arithmetic.
#include "model/bill/account_bill_rules.h"
#include "model/core_wiring.h"
#include "test_env.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_account_bill_rules {

using Json = nlohmann::ordered_json;

namespace {
Json abrRow(std::optional<qint64> shop, const char *code, double money = 0) {
    return Json{{"link_id", shop ? Json(*shop) : Json()}, {"code", code}, {"money", money}};
}
} // namespace

class TstAccountBillRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;

private Q_SLOTS:
    void initTestCase() {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        firmFormat().decimalTotal = 2;
    }
    void cleanupTestCase() {
        firmFormat() = FirmFormat{};
        m_prefs.reset();
    }

    // Choosing: another row with the same shop and account is named, the focus goes to it.
    void duplicateOnChoosing() {
        const QList<Json> rows{abrRow(1, "1001", 5), abrRow(2, "1001", 5), abrRow(std::nullopt, "")};
        const auto d = accountbill::findRepeatAcnt(rows, 2, QStringLiteral("1001"), 2);
        QVERIFY(d);
        QCOMPARE(d->focusRow, 1);
        QCOMPARE(d->message, QStringLiteral("本行选择的机构账户与前面【第2行】存在重复的情况!不能添加"));
        QVERIFY(!accountbill::findRepeatAcnt(rows, 3, QStringLiteral("1001"), 2));
        // Choosing its own account again is no duplicate of itself.
        QVERIFY(!accountbill::findRepeatAcnt(rows, 1, QStringLiteral("1001"), 0));
    }

    // Before saving: the earliest row with a duplicate below it is named; rows with a shop
    // and no account never count (the fault that blocked a bill for good).
    void duplicateBeforeSaving() {
        const QList<Json> rows{abrRow(1, "1002", 5), abrRow(1, "1001", 5), abrRow(3, ""), abrRow(3, ""),
                               abrRow(1, "1001", 7)};
        const auto d = accountbill::findRepeatAcnt(rows);
        QVERIFY(d);
        QCOMPARE(d->focusRow, 4);
        QCOMPARE(d->message, QStringLiteral("本行选择的机构账户与前面【第2行】存在重复的情况，请删除后，再保存"));
        QVERIFY(!accountbill::findRepeatAcnt({abrRow(3, ""), abrRow(3, ""), abrRow(std::nullopt, "")}));
    }

    void saveChecks_data() {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const int none = -1;
        QTest::newRow("transfer +100 −60") << qint64(18) << QList<double>{100, -60} << int(accountbill::SaveProblem::TransferSum)
                                           << "转款单要求转入转出金额合计为零！请添加转出账户或金额。";
        QTest::newRow("transfer +60 −100") << qint64(18) << QList<double>{60, -100} << int(accountbill::SaveProblem::TransferSum)
                                           << "转款单要求转入转出金额合计为零！请添加转入账户或金额。";
        QTest::newRow("transfer +100 −100") << qint64(18) << QList<double>{100, -100} << none << "";
        QTest::newRow("transfer 0.1 + 0.2 − 0.3") << qint64(18) << QList<double>{0.1, 0.2, -0.3} << none << "";
        QTest::newRow("adjustment +100 −60") << qint64(17) << QList<double>{100, -60} << none << "";
        QTest::newRow("an account without amount") << qint64(17) << QList<double>{100, 0} << int(accountbill::SaveProblem::ZeroAmount)
                                                   << "金额不能为0，请输入或删除";
    }
    void saveChecks() {
        QFETCH(qint64, type);
        QFETCH(QList<double>, amounts);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QList<Json> rows;
        double sum = 0;
        for (int i = 0; i < amounts.size(); ++i) {
            rows << abrRow(1, QStringLiteral("100%1").arg(i + 1).toUtf8().constData(), amounts[i]);
            sum += amounts[i];
        }
        rows << abrRow(std::nullopt, ""); // the empty row at the end takes no part
        const auto p = accountbill::saveProblem(rows, BillType{type}, sum);
        if (kind < 0) {
            QVERIFY2(!p, qPrintable(p ? p->message : QString()));
            return;
        }
        QVERIFY(p);
        QCOMPARE(int(p->kind), kind);
        QCOMPARE(p->message, message);
        if (p->kind == accountbill::SaveProblem::ZeroAmount)
            QCOMPARE(p->row, 1);
    }

    // Balance 500: a new balance of 800 is an amount of 300; an amount of −200 a new balance of 300.
    void amountAndNewBalance() {
        QCOMPARE(accountbill::amountOf(800, 500), 300.0);
        QCOMPARE(accountbill::newBalanceOf(500, -200), 300.0);
        QCOMPARE(accountbill::newBalanceOf(0.1, 0.2), 0.3);
        QList<SubjectAccountData> accounts(2);
        accounts[0].code = QStringLiteral("1001");
        accounts[0].shopId = 1;
        accounts[0].total = 500;
        accounts[1].code = QStringLiteral("1001");
        accounts[1].shopId = 2;
        accounts[1].total = 80;
        QCOMPARE(accountbill::balanceOf(accounts, 2, QStringLiteral("1001")), std::optional<double>(80));
        QVERIFY(!accountbill::balanceOf(accounts, 3, QStringLiteral("1001")));
    }
};

QTEST_GUILESS_MAIN(TstAccountBillRules)

#include "tst_account_bill_rules.moc"

} // namespace tst_account_bill_rules
