// labels: unit
// The bill page's decisions without screens: stepping through the opener's list, the leaving
// test, the line-kind names; the expense body's posting checks in exact money; the account
// page's presets and what a confirmed choice does to the bill; the items page's merge, sort
// and first selection.
#include "model/bill/bill_model.h"
#include "model/bill/bill_list_page_rules.h"
#include "model/bill/bill_page_rules.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/sp_util.h"

#include <QtTest>

namespace tst_bill_page_rules {

using Json = nlohmann::ordered_json;

namespace {
BillSubject::Item billPageItem(const QString &code, double money, qint64 type = 0, std::optional<qint64> sortId = {})
{
    auto item = std::make_shared<SubjectItem>();
    item->code = code;
    item->name = QStringLiteral("项") + code;
    item->money = money;
    item->type = type;
    item->sortId = sortId;
    return item;
}

SubjectAccountData billPageAccount(const QString &code, qint64 shop, std::optional<double> total)
{
    SubjectAccountData a;
    a.code = code;
    a.name = QStringLiteral("账户") + code;
    a.shopId = shop;
    a.shopName = QStringLiteral("机构%1").arg(shop);
    a.total = total;
    return a;
}
} // namespace

class TstBillPageRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<BM> m_bill;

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
        m_bill.reset(BM::newBill());
    }
    void cleanup() { m_bill.reset(); }

    void steps_data()
    {
        QTest::addColumn<QList<qint64>>("list");
        QTest::addColumn<qint64>("shown");
        QTest::addColumn<qint64>("previous"); // 0: the first-bill toast
        QTest::addColumn<qint64>("next");     // 0: the last-bill toast
        QTest::newRow("empty") << QList<qint64>{} << qint64(5) << qint64(0) << qint64(0);
        QTest::newRow("one entry, shown") << QList<qint64>{5} << qint64(5) << qint64(0) << qint64(0);
        QTest::newRow("not in the list") << QList<qint64>{3, 5} << qint64(9) << qint64(0) << qint64(3);
        QTest::newRow("middle") << QList<qint64>{3, 5, 7} << qint64(5) << qint64(3) << qint64(7);
        QTest::newRow("last") << QList<qint64>{3, 5, 7} << qint64(7) << qint64(5) << qint64(0);
    }
    void steps()
    {
        QFETCH(QList<qint64>, list);
        QFETCH(qint64, shown);
        QFETCH(qint64, previous);
        QFETCH(qint64, next);
        QList<BillListItem> items;
        for (qint64 id : list)
            items << BillListItem{Json(id), BillType::Sale};
        const BillPageStep p = BillPageRules::previous(items, shown);
        const BillPageStep n = BillPageRules::next(items, shown);
        QCOMPARE(p.open ? p.open->id.get<qint64>() : 0, previous);
        QCOMPARE(n.open ? n.open->id.get<qint64>() : 0, next);
        if (!previous)
            QCOMPARE(p.toast, QStringLiteral("已经是列表第一张单据了"));
        if (!next)
            QCOMPARE(n.toast, QStringLiteral("已经是列表最后一张单据了"));
    }

    void leavingTest()
    {
        const Json snapshot{{"code", "A"}, {"max_autoId", -3}, {"total", 10}};
        // Only the local line counter moved: nothing to ask.
        QVERIFY(!BillPageRules::headChanged(Json{{"code", "A"}, {"max_autoId", -9}, {"total", 10}}, snapshot, 0, 0));
        QVERIFY(BillPageRules::headChanged(Json{{"code", "A"}, {"max_autoId", -3}, {"total", 12}}, snapshot, 0, 0));
        // An added image alone is a change.
        QVERIFY(BillPageRules::headChanged(snapshot, snapshot, 1, 0));
    }

    void lineKinds()
    {
        BillConfigData sale;
        sale.typeId = BillType::Sale;
        sale.shortName = QStringLiteral("销售");
        Firm::billConfigList.insert(4, sale);
        QCOMPARE(BillPageRules::lineKindNames(BillType::Sale, 0),
                 std::optional<QStringList>({QStringLiteral("销售"), QStringLiteral("赠送"), QStringLiteral("退换入库")}));
        QCOMPARE(BillPageRules::lineKindNames(BillType::Purchase, 0), std::optional<QStringList>({QString(), QStringLiteral("赠送")}));
        QVERIFY(!BillPageRules::lineKindNames(BillType::Sale, 1));
        QVERIFY(!BillPageRules::lineKindNames(BillType::SaleOrder, 0));
        QVERIFY(BillPageRules::keepsLostCache(BillType::Sale, 0, 0));
        QVERIFY(!BillPageRules::keepsLostCache(BillType::Sale, 0, 12));
        QVERIFY(!BillPageRules::keepsLostCache(BillType::Expense, 0, 0));
        QCOMPARE(BillPageRules::bodyKind(BillType::OtherStockIn), BillBodyKind::Goods);
        QCOMPARE(BillPageRules::bodyKind(BillType::Payment), BillBodyKind::Receipt);
        QCOMPARE(BillPageRules::bodyKind(BillType::OtherIncome), BillBodyKind::Expense);
        QCOMPARE(BillPageRules::bodyKind(BillType::AccountTransfer), BillBodyKind::Account);
        QCOMPARE(BillPageRules::bodyKind(BillType{20}), BillBodyKind::Empty);
        Firm::reset();
    }

    void expensePosting_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QList<double>>("lines");
        QTest::addColumn<QList<double>>("payments");
        QTest::addColumn<bool>("partner");
        QTest::addColumn<QString>("tips");
        QTest::addColumn<QString>("question");
        QTest::newRow("all lines zero, payments entered")
            << qint64(15) << QList<double>{0, 0} << QList<double>{50} << false
            << QStringLiteral("请添加与付款金额对应的费用类型再保存") << QString();
        QTest::newRow("100 against 80, no partner")
            << qint64(15) << QList<double>{60, 40} << QList<double>{80} << false
            << QStringLiteral("请输入付款金额。\n\n如果没有选择往来单位，则【类型合计】必须和【付款金额】相等") << QString();
        QTest::newRow("100 against 80, a partner takes the rest")
            << qint64(15) << QList<double>{100} << QList<double>{80} << true << QString()
            << QStringLiteral("过账后，将更新财务收支信息，未核销金额将计入甲公司往来账款，\n\n确认过账吗?");
        QTest::newRow("0.1 + 0.2 against 0.3 is equal")
            << qint64(16) << QList<double>{0.1, 0.2} << QList<double>{0.3} << false << QString()
            << QStringLiteral("过账后，将更新财务收支信息\n\n确认过账吗?");
    }
    void expensePosting()
    {
        QFETCH(qint64, type);
        QFETCH(QList<double>, lines);
        QFETCH(QList<double>, payments);
        QFETCH(bool, partner);
        QFETCH(QString, tips);
        QFETCH(QString, question);
        // The action names come from the firm's bill types.
        BillConfigData config;
        config.typeId = BillType{type};
        config.statusName = QStringLiteral("草稿,过账");
        config.rawStatusName = config.statusName;
        Firm::billConfigList.insert(type, config);
        m_bill->typeId = BillType{type};
        int n = 0;
        for (double m : lines)
            m_bill->expenses.itemList << billPageItem(QStringLiteral("6403%1").arg(++n), m);
        for (double m : payments)
            m_bill->cash.itemList << billPageItem(QStringLiteral("100%1").arg(++n), m);
        if (partner) {
            m_bill->tp.id = 3;
            m_bill->tp.name = QStringLiteral("甲公司");
        }
        const ExpenseBodyRules::PostCheck check = ExpenseBodyRules::postCheck(*m_bill);
        QCOMPARE(check.tips, tips);
        if (tips.isEmpty())
            QCOMPARE(check.question, question);
        Firm::reset();
    }

    void expenseWords()
    {
        QCOMPARE(ExpenseBodyRules::lineWord(BillType::OtherIncome) + ExpenseBodyRules::moneyWord(BillType::OtherIncome), QStringLiteral("收入收款"));
        QCOMPARE(ExpenseBodyRules::lineWord(BillType::Expense) + ExpenseBodyRules::moneyWord(BillType::Expense), QStringLiteral("费用付款"));
    }

    void accountChoice()
    {
        m_bill->typeId = BillType::AccountAdjust;
        QList<SubjectAccountData> accounts{billPageAccount(QStringLiteral("1001"), 1, 500),
                                           billPageAccount(QStringLiteral("1001"), 2, 40),
                                           billPageAccount(QStringLiteral("1002"), 1, std::nullopt)};
        // 500 → 800 on the first shop's cash: a line of +300.
        accounts[0].inputTotal = 800;
        AccountPageRules::apply(accounts, {}, *m_bill);
        QCOMPARE(m_bill->account.itemList.size(), 1);
        QCOMPARE(m_bill->account.itemList[0]->money, 300.0);
        QCOMPARE(m_bill->account.itemList[0]->linkId, std::optional<qint64>(1));
        // Opened again, the field shows the new balance.
        QList<SubjectAccountData> again{billPageAccount(QStringLiteral("1001"), 1, 500),
                                        billPageAccount(QStringLiteral("1001"), 2, 40)};
        AccountPageRules::preset(again, *m_bill);
        QCOMPARE(again[0].inputTotal, 800.0);
        QCOMPARE(again[1].inputTotal, 0.0);
        // An emptied field leaves its line; a typed 0 sets the account to 0; untouched others nothing.
        again[0].inputTotal = 0;
        AccountPageRules::apply(again, {}, *m_bill);
        QCOMPARE(m_bill->account.itemList[0]->money, 300.0);
        AccountPageRules::apply(again, {0}, *m_bill);
        QCOMPARE(m_bill->account.itemList.size(), 1);
        QCOMPARE(m_bill->account.itemList[0]->money, -500.0);
        AccountPageRules::apply(again, {1}, *m_bill);
        QCOMPARE(m_bill->account.itemList.size(), 2);
        QCOMPARE(m_bill->account.itemList[1]->money, -40.0);
        // A transfer takes the typed amount as it is.
        m_bill.reset(BM::newBill());
        m_bill->typeId = BillType::AccountTransfer;
        accounts[0].inputTotal = 200;
        accounts[2].inputTotal = -200;
        AccountPageRules::apply(accounts, {}, *m_bill);
        QCOMPARE(m_bill->account.itemList.size(), 2);
        QCOMPARE(m_bill->account.itemList[1]->money, -200.0);
        QCOMPARE(m_bill->account.sumMoney, 0.0);
        QCOMPARE(AccountPageRules::accountsOfShop(accounts, 1), (QList<int>{0, 2}));
    }

    void itemsStart()
    {
        QCOMPARE(ExpenseItemsRules::payerTexts(BillType::Purchase).value(1), QStringLiteral("费用算我方，但由供应商垫付，下单后增加应付款"));
        QCOMPARE(ExpenseItemsRules::payerTexts(BillType::SaleOrder).value(0), QStringLiteral("费用算客户，但由我方垫付，下单后增加应收款"));
        QVERIFY(ExpenseItemsRules::payerTexts(BillType::Expense).isEmpty());
        QVERIFY(ExpenseItemsRules::loadsExpenses(BillType::Expense));
        QVERIFY(!ExpenseItemsRules::loadsExpenses(BillType::OtherIncome));
        // The bill keeps its income items among its expenses: merged by code.
        BillSubject loaded;
        loaded.itemList << billPageItem(QStringLiteral("600301"), 0) << billPageItem(QStringLiteral("600302"), 0);
        BillSubject own;
        own.itemList << billPageItem(QStringLiteral("640301"), 9, 1) << billPageItem(QStringLiteral("600302"), 7.5, 2);
        ExpenseItemsRules::mergeFromBill(loaded, own);
        QCOMPARE(loaded.itemList[1]->money, 7.5);
        QCOMPARE(loaded.itemList[1]->type, 2);
        QCOMPARE(loaded.itemList[0]->money, 0.0);
        // No stored sort: by code, highest first; the selection is the first with money in the
        // server's order, wherever the sort puts it.
        SpUtil::remove(QStringLiteral("subjectSort"));
        const ExpenseItemsRules::Sort sort = ExpenseItemsRules::storedSort();
        QCOMPARE(sort.index, 0);
        QVERIFY(!sort.asc);
        QList<BillSubject::Item> items{billPageItem(QStringLiteral("1"), 0, 0, 3), billPageItem(QStringLiteral("3"), 5, 0, 1),
                                       billPageItem(QStringLiteral("2"), 4, 0, 2)};
        const int first = ExpenseItemsRules::firstWithMoney(items);
        const BillSubject::Item selected = items[first];
        ExpenseItemsRules::sortItems(items, sort);
        QCOMPARE(items[0]->code + items[1]->code + items[2]->code, QStringLiteral("321"));
        QCOMPARE(selected->code, QStringLiteral("3"));
        // The menu: the same key flips, another key starts descending; it is kept.
        ExpenseItemsRules::Sort next = ExpenseItemsRules::choose(sort, 0);
        QVERIFY(next.asc);
        next = ExpenseItemsRules::choose(next, 2);
        QCOMPARE(next.index, 2);
        QVERIFY(!next.asc);
        ExpenseItemsRules::storeSort(ExpenseItemsRules::choose(next, 2));
        QCOMPARE(ExpenseItemsRules::storedSort().index, 2);
        QVERIFY(ExpenseItemsRules::storedSort().asc);
        ExpenseItemsRules::sortItems(items, ExpenseItemsRules::storedSort());
        QCOMPARE(items[0]->code + items[1]->code + items[2]->code, QStringLiteral("321"));
    }
    void listRows()
    {
        BillConfigData sale;
        sale.typeId = BillType::Sale;
        sale.typeName = QStringLiteral("销售单");
        Firm::billConfigList.insert(4, sale);
        BillListData row;
        row.typeId = BillType::Sale;
        row.tpName = QStringLiteral("甲公司");
        row.whseName = QStringLiteral("一号仓");
        row.shopName = QStringLiteral("总店");
        QCOMPARE(BillListPageRules::typeName(row) + BillListPageRules::party(row), QStringLiteral("销售单甲公司"));
        row.source = 2;
        QCOMPARE(BillListPageRules::typeName(row), QStringLiteral("商城销售单"));
        row.typeId = BillType::OtherStockIn;
        QCOMPARE(BillListPageRules::party(row), QStringLiteral("一号仓"));
        row.typeId = BillType::AccountAdjust;
        QCOMPARE(BillListPageRules::party(row), QStringLiteral("总店"));
        QCOMPARE(BillListPageRules::warehouses(row), QStringLiteral("一号仓"));
        row.whseExName = QStringLiteral("二号仓");
        QCOMPARE(BillListPageRules::warehouses(row), QStringLiteral("一号仓 → 二号仓"));
        // "new" for less than ten minutes; an unreadable time never.
        const QDateTime created(QDate(2026, 5, 1), QTime(10, 0));
        row.createTime = created.toString(Qt::ISODate);
        QVERIFY(BillListPageRules::isNew(row, created.addMSecs(599999)));
        QVERIFY(!BillListPageRules::isNew(row, created.addMSecs(600000)));
        row.createTime = QStringLiteral("不是时间");
        QVERIFY(!BillListPageRules::isNew(row, created));
        // The settlement label: placed, settled above 1, of the money-carrying types.
        row.typeId = BillType::Sale;
        row.status = 1;
        row.settle = 2;
        QCOMPARE(BillListPageRules::settleLabel(row), QStringLiteral("已结清"));
        row.settle = 1;
        QVERIFY(BillListPageRules::settleLabel(row).isEmpty());
        row.settle = 2;
        row.typeId = BillType::SaleOrder;
        QVERIFY(BillListPageRules::settleLabel(row).isEmpty());
        // A posted bill is not deleted from the list: the tips tell how to roll it back.
        row.typeId = BillType::Sale;
        row.code = QStringLiteral("XS-1");
        QVERIFY(!BillListPageRules::deleteAsk(row).draft);
        QVERIFY(BillListPageRules::deleteAsk(row).text.startsWith(QStringLiteral("销售单：XS-1已下单或入账")));
        row.status = 0;
        QVERIFY(BillListPageRules::deleteAsk(row).draft);
        QCOMPARE(BillListPageRules::sheetEntries(BillType::Sale).first(), QStringLiteral("分享"));
        QCOMPARE(BillListPageRules::sheetEntries(BillType::AccountAdjust).first(), QStringLiteral("打印"));
        QCOMPARE(BillListPageRules::totalsText(Json::object()).left(5), QStringLiteral("合计 ┋┋"));
        Firm::reset();
    }

    void storedFilter()
    {
        SpUtil::remove(QStringLiteral("billListFilter"));
        QCOMPARE(BillListPageRules::storedFilter().status, 3);
        BillListDrawerData f;
        f.status = 0;
        SpUtil::putObject(QStringLiteral("billListFilter"), f.toJson());
        QCOMPARE(BillListPageRules::storedFilter().status, 0);
        Json broken = f.toJson();
        broken.erase("address_tel");
        SpUtil::putObject(QStringLiteral("billListFilter"), broken);
        QCOMPARE(BillListPageRules::storedFilter().status, 3);
        SpUtil::remove(QStringLiteral("billListFilter"));
    }
};

QTEST_GUILESS_MAIN(TstBillPageRules)

#include "tst_bill_page_rules.moc"

} // namespace tst_bill_page_rules
