// The goods bill's row checks before a save, its action buttons and the money rules of the
// footer panels and money dialogs.
#include "model/bill/bill_model.h"
#include "model/bill/bill_money_rules.h"
#include "model/config/firm.h"
#include "model/bill/goods_bill_buttons.h"
#include "model/bill/goods_bill_checks.h"
#include "util/firm_format.h"

#include <QtTest>

namespace tst_goods_bill_checks {
using Json = nlohmann::ordered_json;

// A priced line row of goods 1; overrides follow.
Json gbcRow(const Json &over = Json::object())
{
    Json row{{"id", 1},           {"auto_id", -1},        {"name", "茶杯"},     {"spec_name", "个"},
             {"sku_qty", 1.0},    {"sku_cart_price", 5.0}, {"sku_unit_rate", 1.0}, {"sku_cart_state", 0},
             {"batch_state", false}, {"batch_code", ""},  {"sn_state", false},  {"exp_state", false},
             {"sku_sn_list", ""}, {"sku_cost_price", 0.0}, {"type", 0},         {"new_goods", false}};
    for (auto it = over.begin(); it != over.end(); ++it)
        row[it.key()] = it.value();
    return row;
}
Json gbcEntry() { return Json{{"id", 0}, {"auto_id", 0}, {"spec_name", ""}, {"new_goods", true}}; }


BillSubject::Item gbcItem(const QString &code, double money, qint64 type = 0)
{
    auto item = std::make_shared<SubjectItem>();
    item->code = code;
    item->name = code;
    item->money = money;
    item->type = type;
    item->isSelect = money != 0;
    return item;
}

class TstGoodsBillChecks : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        firmFormat() = FirmFormat{};
        Firm::billConfigList.clear();
    }

    void firstFailure_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("second");
        QTest::addColumn<Json>("row");
        QTest::addColumn<QString>("text"); // empty: the rows pass
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("tips");

        QTest::newRow("new goods without spec") << qint64(4) << false << gbcRow({{"new_goods", true}, {"spec_name", ""}})
                                                << "本行货品没有输入规格名称，请输入" << "spec_name" << false;
        QTest::newRow("finished side prefixed") << qint64(11) << true << gbcRow({{"new_goods", true}, {"spec_name", ""}})
                                                << "成品入库 本行货品没有输入规格名称，请输入" << "spec_name" << false;
        QTest::newRow("raw side not prefixed") << qint64(11) << false << gbcRow({{"sku_qty", 0.0}})
                                               << "本行货品没有输入数量" << "sku_qty" << false;
        QTest::newRow("purchase needs batch") << qint64(1) << false << gbcRow({{"batch_state", true}})
                                              << "本行货品开启了批次，请双击选择或者输入批次号" << "batch_code" << false;
        QTest::newRow("sale out without batch passes") << qint64(4) << false << gbcRow({{"batch_state", true}})
                                                       << "" << "" << false;
        QTest::newRow("sale return-in needs batch")
            << qint64(4) << false << gbcRow({{"batch_state", true}, {"sku_cart_state", 2}, {"sku_qty", -1.0}})
            << "本行货品为退换入库状态，请选择或双击输入入库批次号" << "batch_code" << false;
        QTest::newRow("order skips batch") << qint64(6) << false << gbcRow({{"batch_state", true}}) << "" << "" << false;
        QTest::newRow("batch without batch goods") << qint64(4) << false << gbcRow({{"batch_code", "B1"}})
                                                   << "本行货品没有开启批次，请删除输入的批次号" << "batch_code" << false;
        QTest::newRow("sn with expiry") << qint64(4) << false << gbcRow({{"sn_state", true}, {"exp_state", true}})
                                        << "本行货品不能同时输入批次和序列号" << "sku_sn_list" << false;
        QTest::newRow("sn missing") << qint64(4) << false << gbcRow({{"sn_state", true}})
                                    << "开启序列号管理的货品，请输入序列号！" << "sku_sn_list" << false;
        QTest::newRow("sn count with a minus entry, qty -2 passes")
            << qint64(5) << false << gbcRow({{"sn_state", true}, {"sku_sn_list", "A1,-A2,A3"}, {"sku_qty", -2.0}})
            << "" << "" << false;
        QTest::newRow("sn count differs")
            << qint64(4) << false << gbcRow({{"sn_state", true}, {"sku_sn_list", "A1"}, {"sku_qty", 2.0}})
            << "本行序列号个数【1】和货品数量【2】不一致！" << "sku_sn_list" << false;
        QTest::newRow("sn twice: tips dialog")
            << qint64(4) << false << gbcRow({{"sn_state", true}, {"sku_sn_list", "A1,A1"}, {"sku_qty", 2.0}})
            << "本行存在重复的序列号，请修改调整" << "sku_sn_list" << true;
        QTest::newRow("cost adjustment skips sn, not price")
            << qint64(12) << false << gbcRow({{"sn_state", true}, {"sku_cart_price", 0.0}})
            << "成本调整单调整的价格不能为零" << "sku_cart_price" << false;
        QTest::newRow("stocktake qty 0 passes") << qint64(10) << false << gbcRow({{"sku_qty", 0.0}}) << "" << "" << false;
        QTest::newRow("qty missing") << qint64(4) << false << gbcRow({{"sku_qty", nullptr}}) << "本行货品没有输入数量"
                                     << "sku_qty" << false;
    }
    void firstFailure()
    {
        QFETCH(qint64, type);
        QFETCH(bool, second);
        QFETCH(Json, row);
        QFETCH(QString, text);
        QFETCH(QString, field);
        QFETCH(bool, tips);
        QList<int> seen;
        // The entry row is last and never fails, whatever it holds.
        const GoodsBillSideCheck out =
            GoodsBillChecks::checkRows(BillType{type}, second, {gbcRow(), row, gbcEntry()}, [&seen](int n) { seen << n; });
        // The walk stops at the first failure.
        QCOMPARE(seen, text.isEmpty() ? (QList<int>{1, 2, 3}) : (QList<int>{1, 2}));
        if (text.isEmpty()) {
            QVERIFY2(!out.failure, out.failure ? qPrintable(out.failure->text) : "");
            return;
        }
        QVERIFY(out.failure);
        QCOMPARE(out.failure->text, text);
        QCOMPARE(out.failure->field, field);
        QCOMPARE(out.failure->row, 2);
        QCOMPARE(out.failure->tips, tips);
    }

    // Zero-price and below-cost rows: gifts and rate-0 rows are not noted; 20 are listed
    // plainly, 21 with the addition.
    void notedRows()
    {
        QList<Json> rows{gbcRow({{"sku_cart_price", 0.0}, {"sku_cart_state", 1}}),
                         gbcRow({{"sku_cart_price", 0.0}, {"sku_unit_rate", 0.0}}),
                         gbcRow({{"sku_cart_price", 3.0}, {"sku_cost_price", 4.0}, {"name", "低价杯"}}),
                         gbcRow({{"sku_cart_price", 3.0}, {"sku_cost_price", 4.0}, {"type", 1}})};
        GoodsBillSideCheck out = GoodsBillChecks::checkRows(BillType::Sale, false, rows);
        QVERIFY(out.zeroPriceRows.isEmpty());
        QCOMPARE(out.belowCostRows, QList<int>{3});
        QCOMPARE(GoodsBillChecks::belowCostQuestion(out), QStringLiteral("第3行【低价杯】低于成本价销售，确认继续吗？"));
        // Below cost is a sales question only.
        QVERIFY(GoodsBillChecks::checkRows(BillType::Purchase, false, rows).belowCostRows.isEmpty());

        QList<Json> free;
        for (int i = 0; i < 21; ++i)
            free << gbcRow({{"sku_cart_price", 0.0}});
        out = GoodsBillChecks::checkRows(BillType::Purchase, false, free.mid(0, 20));
        QCOMPARE(GoodsBillChecks::zeroPriceQuestion(out),
                 QStringLiteral("第1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20行没有输入单价，确认继续吗？"));
        out = GoodsBillChecks::checkRows(BillType::Production, true, free);
        QCOMPARE(GoodsBillChecks::zeroPriceQuestion(out),
                 QStringLiteral("成品入库第1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20行等21行没有输入单价，确认继续吗？"));
    }

    void buttons_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<qint64>("printControl");
        QTest::addColumn<bool>("openedWithId");
        QTest::addColumn<bool>("forceEnd");
        QTest::addColumn<bool>("showSend");
        QTest::addColumn<QStringList>("labels");

        QTest::newRow("new sale") << qint64(4) << qint64(0) << qint64(0) << false << false << true
                                  << QStringList{"打印", "打印标签", "Excel导入", "草稿", "下单", "发货"};
        QTest::newRow("new sale, print controlled, no send") << qint64(4) << qint64(0) << qint64(1) << false << false << false
                                                            << QStringList{"打印标签", "Excel导入", "草稿", "下单"};
        QTest::newRow("draft opened on its id") << qint64(1) << qint64(0) << qint64(1) << true << false << true
                                                << QStringList{"打印标签", "Excel导入", "删除单据", "草稿", "下单"};
        QTest::newRow("posted sale, print controlled") << qint64(4) << qint64(1) << qint64(1) << true << false << true
                                                       << QStringList{"打印", "打印标签", "改为草稿", "发货"};
        QTest::newRow("shipped sale") << qint64(4) << qint64(2) << qint64(0) << true << false << true
                                      << QStringList{"打印", "打印标签", "改为草稿"};
        QTest::newRow("ordered order") << qint64(6) << qint64(1) << qint64(0) << true << false << true
                                       << QStringList{"打印", "打印标签", "改为草稿", "发货", "强制完成"};
        QTest::newRow("completed order, force-ended") << qint64(3) << qint64(2) << qint64(0) << true << true << true
                                                      << QStringList{"打印", "打印标签", "改为草稿", "取消强制完成"};
        QTest::newRow("completed order") << qint64(3) << qint64(2) << qint64(0) << true << false << true
                                         << QStringList{"打印", "打印标签", "改为草稿"};
    }
    void buttons()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, status);
        QFETCH(qint64, printControl);
        QFETCH(bool, openedWithId);
        QFETCH(bool, forceEnd);
        QFETCH(bool, showSend);
        QFETCH(QStringList, labels);
        BillConfigData c;
        c.typeId = BillType{type};
        c.statusName = QStringLiteral("草稿,下单,发货");
        Firm::billConfigList.insert(type, c);
        const auto list = GoodsBillButtons::list({BillType{type}, status, printControl, openedWithId, forceEnd, showSend});
        QStringList texts;
        for (const GoodsBillButton &b : list)
            texts << b.text;
        QCOMPARE(texts, labels);
        for (const GoodsBillButton &b : list)
            if (b.kind == GoodsBillButton::Post)
                QCOMPARE(b.tooltip, type == 4 || type == 1 ? QStringLiteral("下单后，改变货品库存，增加往来欠款")
                                                           : QStringLiteral("下单后，改变货品库存"));
    }

    void panelTexts()
    {
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        bill->cash.itemList = {gbcItem(QStringLiteral("1001"), 80)};
        bill->cash.itemList.first()->name = QStringLiteral("现金");
        bill->cash.refreshMoney();
        bill->setBillDebt(20);
        QCOMPARE(BillMoneyRules::cashValueText(*bill), QStringLiteral("现金:80，本单欠款:20  "));
        QCOMPARE(BillMoneyRules::cashCaption(*bill), QStringLiteral("收款："));
        bill->settle = 2;
        bill->setBillDebt(0);
        QCOMPARE(BillMoneyRules::cashCaption(*bill), QStringLiteral("已结清："));
        QCOMPARE(BillMoneyRules::cashValueText(*bill), QStringLiteral("现金:80  "));
        bill->typeId = BillType::SaleOrder;
        QCOMPARE(BillMoneyRules::cashCaption(*bill), QStringLiteral("订金："));
        bill->typeId = BillType::Purchase;
        bill->settle = 0;
        QCOMPARE(BillMoneyRules::cashCaption(*bill), QStringLiteral("付款："));

        QCOMPARE(BillMoneyRules::serviceCaption(-200), QStringLiteral("服务费付款："));
        QCOMPARE(BillMoneyRules::serviceCaption(0), QStringLiteral("服务费收款："));
        QCOMPARE(BillMoneyRules::serviceValueText(*bill, QStringLiteral("现金"), -200), QStringLiteral("现金: 200"));
        QCOMPARE(BillMoneyRules::typedAmount(QStringLiteral("-5")), -5.0);
        QCOMPARE(BillMoneyRules::typedAmount(QString()), 0.0);
        QCOMPARE(BillMoneyRules::typedAmount(QStringLiteral("abc")), std::nullopt); // no number: no amount
    }

    void moneyRules()
    {
        firmFormat().decimalTotal = 2;
        // The deposit clamp of "保存".
        QCOMPARE(BillMoneyRules::clampedOrderMoney(80, 50, 100), 50.0);
        QCOMPARE(BillMoneyRules::clampedOrderMoney(80, 120, 100), 0.0);
        QCOMPARE(BillMoneyRules::clampedOrderMoney(30, 50, 100), 30.0);

        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        BillSubject fees(bill.get());
        fees.itemList = {gbcItem(QStringLiteral("640301"), 0.1), gbcItem(QStringLiteral("640302"), 0.2)};
        BillSubject pay(bill.get());
        pay.itemList = {gbcItem(QStringLiteral("1001"), 0.3)};
        QVERIFY(BillMoneyRules::feesMatchPayments(BillMoneyRules::firmFeeTotal(fees), 0.3));
        QCOMPARE(BillMoneyRules::expenseFillAmount(fees, pay), 0.0);

        fees.itemList = {gbcItem(QStringLiteral("640301"), 60, 2), gbcItem(QStringLiteral("640302"), 40, 1)};
        pay.itemList = {gbcItem(QStringLiteral("1001"), 0)};
        QCOMPARE(BillMoneyRules::expenseFillAmount(fees, pay), 60.0);
        QVERIFY(BillMoneyRules::firmPaysFees(fees));
        fees.itemList = {gbcItem(QStringLiteral("640302"), 100, 1)};
        QVERIFY(!BillMoneyRules::firmPaysFees(fees));
        QVERIFY(!BillMoneyRules::feesMatchPayments(100, 0));
        QCOMPARE(BillMoneyRules::feeMismatchText(100, 0),
                 QStringLiteral("我方垫付+我方自付费用合计：100，付款金额合计：0，必须相等才能保存"));
    }

    // Saving the editor keeps the bill's rounding line and takes only lines with an amount.
    void expenseGroupKeepsRounding()
    {
        std::unique_ptr<BM> bill(BM::newBill());
        bill->typeId = BillType::Sale;
        bill->expenses.itemList = {gbcItem(QStringLiteral("640300"), 0.45, 1), gbcItem(QStringLiteral("640301"), 5)};
        bill->expenses.refreshMoney();
        BillSubject fees(bill.get());
        fees.itemList = {gbcItem(QStringLiteral("640301"), 0), gbcItem(QStringLiteral("640302"), 8)};
        BillSubject income(bill.get());
        income.itemList = {gbcItem(QStringLiteral("600301"), 3)};
        BillMoneyRules::applyExpenseGroups(*bill, &fees, &income);
        QStringList codes;
        for (const auto &item : bill->expenses.itemList)
            codes << item->code;
        QCOMPARE(codes, (QStringList{"640302", "600301", "640300"}));
        QCOMPARE(bill->expenses.itemList.last()->money, 0.45);
    }
};

QTEST_GUILESS_MAIN(TstGoodsBillChecks)

#include "tst_goods_bill_checks.moc"

} // namespace tst_goods_bill_checks
