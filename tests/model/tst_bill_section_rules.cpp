// labels: unit
// The bill page sections without screens: who may change delivery data, the courier state
// names, and the fee page's payments, its check in exact money, the write-back and the sort.
#include "model/bill/bill_model.h"
#include "model/bill/bill_list_filter_values.h"
#include "model/bill/bill_section_rules.h"
#include "model/config/firm.h"
#include "model/core_wiring.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"

#include <QtTest>

namespace tst_bill_section_rules {

namespace {
BillSubject::Item sectionLine(const QString &code, double money, qint64 type = 0)
{
    auto item = std::make_shared<SubjectItem>();
    item->code = code;
    item->name = QStringLiteral("项") + code;
    item->money = money;
    item->type = type;
    return item;
}
} // namespace

class TstBillSectionRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
    }
    void init()
    {
        firmFormat() = FirmFormat{};
        firmFormat().decimalTotal = 2;
    }

    void deliveryEditable_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<bool>("editable");
        QTest::newRow("purchase draft") << qint64(1) << qint64(0) << true;
        QTest::newRow("purchase placed") << qint64(1) << qint64(1) << false;
        QTest::newRow("sales placed") << qint64(4) << qint64(1) << true;
        QTest::newRow("sales shipped") << qint64(4) << qint64(2) << false;
        QTest::newRow("sales return placed") << qint64(5) << qint64(1) << false;
    }
    void deliveryEditable()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, status);
        QFETCH(bool, editable);
        QCOMPARE(BillSectionRules::deliveryEditable(BillType{type}, status), editable);
    }

    void courierStateName_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("name");
        QTest::newRow("signed") << QStringLiteral("3") << QStringLiteral("已签收");
        QTest::newRow("empty") << QString() << QStringLiteral("快递揽件");
        QTest::newRow("not a number") << QStringLiteral("x") << QStringLiteral("快递揽件");
        QTest::newRow("returned") << QStringLiteral("6") << QStringLiteral("退件签收");
        QTest::newRow("beyond") << QStringLiteral("9") << QString();
        QTest::newRow("negative") << QStringLiteral("-1") << QString();
    }
    void courierStateName()
    {
        QFETCH(QString, status);
        QFETCH(QString, name);
        QCOMPARE(BillSectionRules::courierStateName(status), name);
    }

    void feePaymentsAndCheck()
    {
        FeeAllocation page;
        page.typeId = BillType::Purchase;
        page.expenses = {sectionLine(QStringLiteral("640301"), 50, 0)};
        page.expCash = {sectionLine(QStringLiteral("1001"), 0), sectionLine(QStringLiteral("1002"), 0)};
        QVERIFY(page.hasMyPay());
        FeeAllocation::Check check = page.confirmCheck();
        QVERIFY(!check.ok);
        QCOMPARE(check.tips, QStringLiteral("我方支付费用（我方垫付+我方自付）合计：50，付款金额合计：0，必须相等才能保存"));
        page.toggleAccount(0);
        QCOMPARE(page.expCash[0]->money, 50.0);
        QVERIFY(page.expCash[0]->isSelect);
        QCOMPARE(page.expCash[0]->type, qint64(2));
        QVERIFY(page.confirmCheck().ok);

        // 30 already paid: a second account takes the 20 left, unticked it is 0 again.
        page.toggleAccount(0);
        page.expCash[0]->money = 30;
        page.toggleAccount(1);
        QCOMPARE(page.expCash[1]->money, 20.0);
        page.toggleAccount(1);
        QCOMPARE(page.expCash[1]->money, 0.0);

        // Fees the partner advances need no payment.
        FeeAllocation theirs;
        theirs.typeId = BillType::Sale;
        theirs.expenses = {sectionLine(QStringLiteral("640301"), 50, 1)};
        QVERIFY(!theirs.hasMyPay());
        QVERIFY(theirs.confirmCheck().ok);
        FeeAllocation order;
        order.typeId = BillType::SaleOrder;
        order.expenses = {sectionLine(QStringLiteral("640301"), 50, 0)};
        QVERIFY(!order.hasMyPay());
    }

    void feeCheckInExactMoney()
    {
        FeeAllocation page;
        page.typeId = BillType::Sale;
        page.expenses = {sectionLine(QStringLiteral("640301"), 0.1, 0), sectionLine(QStringLiteral("640302"), 0.2, 2)};
        page.expCash = {sectionLine(QStringLiteral("1001"), 0.3)};
        QVERIFY(0.1 + 0.2 != 0.3);
        QVERIFY(page.confirmCheck().ok);
        page.expCash[0]->money = 0.31;
        QVERIFY(!page.confirmCheck().ok);
        // Rounded to the firm's money decimals, half away from zero.
        page.expCash[0]->money = 0.304;
        QVERIFY(page.confirmCheck().ok);
    }

    void writeBackByCode()
    {
        std::unique_ptr<BM> bill(BM::newBill());
        bill->expenses.itemList = {sectionLine(QStringLiteral("640301"), 5, 0)};
        bill->expCash.itemList = {sectionLine(QStringLiteral("1001"), 0)};
        FeeAllocation page;
        page.typeId = BillType::Purchase;
        page.expenses = FeeAllocation::copyLines(bill->expenses.itemList);
        page.expenses[0]->money = 7;
        page.expenses[0]->type = 2;
        QCOMPARE(bill->expenses.itemList[0]->money, 5.0); // a copy until written back
        page.expenses << sectionLine(QStringLiteral("640399"), 0, 1);
        page.income = {sectionLine(QStringLiteral("600301"), 3)};
        page.expCash = {sectionLine(QStringLiteral("1001"), 7), sectionLine(QStringLiteral("1099"), 1)};
        page.expCash[0]->isSelect = true;
        page.expCash[0]->type = 2;
        page.writeBack(*bill);
        const QList<BillSubject::Item> &lines = bill->expenses.itemList;
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0]->money, 7.0);
        QCOMPARE(lines[0]->type, qint64(2));
        QCOMPARE(lines[1]->code, QStringLiteral("640399"));
        QCOMPARE(lines[1]->money, 0.0);
        QCOMPARE(lines[2]->code, QStringLiteral("600301"));
        QCOMPARE(bill->expCash.itemList.size(), 1);
        QCOMPARE(bill->expCash.itemList[0]->money, 7.0);
        QVERIFY(bill->expCash.itemList[0]->isSelect);
    }

    void sortFlipsAndStores()
    {
        QList<BillSubject::Item> group{sectionLine(QStringLiteral("2"), 0), sectionLine(QStringLiteral("1"), 0),
                                       sectionLine(QStringLiteral("3"), 0)};
        group[0]->name = QStringLiteral("b");
        group[1]->name = QStringLiteral("a");
        group[2]->name = QStringLiteral("c");
        ExpenseItemsRules::Sort sort{0, false};
        sort = FeeAllocation::setSortType(sort, 1, group);
        QCOMPARE(sort.index, 1);
        QVERIFY(!sort.asc);
        QCOMPARE(group[0]->name, QStringLiteral("c"));
        sort = FeeAllocation::setSortType(sort, 1, group);
        QVERIFY(sort.asc);
        QCOMPARE(group[0]->name, QStringLiteral("a"));
        const ExpenseItemsRules::Sort stored = ExpenseItemsRules::storedSort();
        QCOMPARE(stored.index, 1);
        QVERIFY(stored.asc);
    }

    void filterApplyContents()
    {
        BillListDrawerData record;
        record.attrDict = nlohmann::ordered_json{{"7", {70}}, {"9", {90, 91}}};
        record.labelIdList = {5};
        record.goodsClass = GoodsClassData{};
        BillListFilterValues v = BillListFilterValues::fromRecord(record);
        v.values.typeIdList = {std::nullopt, 4};
        v.toggleType(1);
        v.values.status = 0;
        QVERIFY(v.toggleAttr(QStringLiteral("7"), 70).isEmpty()); // unticked
        v.chosenLabels = {6, 8};
        v.applyTo(record, {7, 8});
        QCOMPARE(record.typeIdList, (QList<std::optional<qint64>>{4, 1}));
        QCOMPARE(record.attrDict, (nlohmann::ordered_json{{"7", nlohmann::ordered_json::array()},
                                                           {"9", {90, 91}},
                                                           {"8", nlohmann::ordered_json::array()}}));
        QCOMPARE(record.labelIdList, (QList<qint64>{6, 8}));
        QCOMPARE(record.status, 0);
        QVERIFY(record.goodsClass); // not the drawer's to change
    }

    void filterKeepsTheRecordUntilApplied()
    {
        BillListDrawerData record;
        record.status = 1;
        record.comment = QStringLiteral("加急");
        GoodsListData goods;
        goods.id = 3;
        record.goodsList = {goods};
        record.labelIdList = {2};
        record.attrDict = nlohmann::ordered_json{{"7", {70}}};
        const auto before = record.toJson();
        // Applied before any list arrived: the record stays as it was.
        BillListFilterValues early = BillListFilterValues::fromRecord(record);
        early.applyTo(record, {});
        QCOMPARE(record.toJson(), before);
        // Clearing the goods and closing without apply leaves the record's goods.
        BillListFilterValues cleared = BillListFilterValues::fromRecord(record);
        cleared.values.goodsList.clear();
        QCOMPARE(record.goodsList.size(), 1);
    }

    void filterLimits()
    {
        BillListFilterValues v;
        for (qint64 i = 0; i < 10; ++i) {
            QVERIFY(v.toggleAttr(QStringLiteral("7"), i).isEmpty());
            QVERIFY(v.toggleLabel(100 + i).isEmpty());
        }
        QCOMPARE(v.toggleAttr(QStringLiteral("7"), 10), QStringLiteral("属性筛选项最多选择10个"));
        QVERIFY(v.toggleAttr(QStringLiteral("8"), 10).isEmpty()); // another type still takes values
        QVERIFY(v.toggleAttr(QStringLiteral("7"), 3).isEmpty()); // and a chosen one can go
        QCOMPARE(v.chosenAttr.value(QStringLiteral("7")).size(), 9);
        QCOMPARE(v.toggleLabel(200), QStringLiteral("标签筛选项最多选择10个"));
        QCOMPARE(v.chosenLabels.size(), 10);
    }

    void filterResetAndRemember()
    {
        BillListDrawerData record;
        record.status = 0;
        BillListFilterValues::remember(QStringLiteral("billListFilter_4"), record);
        QVERIFY(SpUtil::getObject(QStringLiteral("billListFilter_4")));
        // Without a key nothing is stored or removed.
        BillListFilterValues::remember(QString(), record);
        BillListFilterValues::reset(QString(), record);
        QCOMPARE(record.status, 3);
        QVERIFY(SpUtil::getObject(QStringLiteral("billListFilter_4")));
        BillListFilterValues::reset(QStringLiteral("billListFilter_4"), record);
        QVERIFY(!SpUtil::getObject(QStringLiteral("billListFilter_4")));
        QCOMPARE(record.source, 2);
        QCOMPARE(record.settle, 3);
        QVERIFY(!record.invoice);
    }

    void filterNeverOffersOpeningBalance()
    {
        for (qint64 t : {0, 4, 1}) {
            BillConfigData c;
            c.typeId = BillType{t};
            Firm::billConfigList.insert(t, c);
        }
        QCOMPARE(BillListFilterValues::offeredTypes(), (QList<qint64>{4, 1}));
        Firm::billConfigList = {};
    }
};

QTEST_GUILESS_MAIN(TstBillSectionRules)

#include "tst_bill_section_rules.moc"

} // namespace tst_bill_section_rules
