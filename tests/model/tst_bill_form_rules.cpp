// The bill forms' decisions without a screen: moving through a list, what follows a save, the
// settings right, the footer items per type, the rounding buttons on a real bill, the discount
// text, the history texts and the badge.
#include "model/bill/bill_form_rules.h"
#include "model/bill/bill_model.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "scripted_dialogs.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/language.h"

#include <QtTest>

namespace tst_bill_form_rules {
using Json = nlohmann::ordered_json;
using Items = QList<BillFormRules::FooterItem>;

QList<BillListItem> listOf(const QList<qint64> &ids)
{
    QList<BillListItem> out;
    for (qint64 id : ids)
        out.append(BillListItem{Json(id), id % 2 == 0 ? BillType::Sale : BillType::Payment});
    return out;
}

BillConfigData configAllOn()
{
    BillConfigData c;
    c.typeName = QStringLiteral("销售单");
    c.statusName = c.rawStatusName = QStringLiteral("草稿,下单,发货");
    return c;
}

} // namespace tst_bill_form_rules
Q_DECLARE_METATYPE(tst_bill_form_rules::Items)
namespace tst_bill_form_rules {

class TstBillFormRules : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<testenv::ScriptedDialogs> m_dialogs;
    std::unique_ptr<BM> m_bill;

    void sellOne(double amount)
    {
        auto *line = new CartGoods(m_bill.get());
        auto sku = std::make_shared<GoodsSku>(line);
        sku->idMap[SkuKey::spec] = 1;
        sku->price = amount;
        sku->cartPrice = amount;
        sku->setQty(1);
        line->itemList.append(sku);
        m_bill->cartGoodsList.append(line);
        m_bill->refreshTotal();
    }

private Q_SLOTS:
    void initTestCase()
    {
        wireCore();
        m_prefs = std::make_unique<testenv::PrefsFixture>();
        Language::assetReader = [](const QString &) -> std::optional<QString> { return QStringLiteral("{}"); };
        testenv::wait(Language::init());
        for (const auto &item : Language::lanList())
            if (item.code == QLatin1String("zh_CN"))
                testenv::wait(Language::changeLan(item));
        QVERIFY(Language::currLan().isChinese());
    }
    void cleanupTestCase()
    {
        m_bill.reset();
        firmFormat() = FirmFormat{};
        Firm::reset();
        Language::reset();
        Language::assetReader = nullptr;
        m_prefs.reset();
    }
    void init()
    {
        firmFormat() = FirmFormat{};
        firmFormat().decimalTotal = 2;
        firmFormat().decimalDiscount = 2;
        Firm::config = FirmDataConfig{};
        m_dialogs = std::make_unique<testenv::ScriptedDialogs>();
        m_bill.reset(BM::newBill());
    }
    void cleanup()
    {
        m_bill.reset();
        m_dialogs.reset();
    }

    // Next and previous from a bill's place in the list; -1 (not in it) moves to the first.
    void navigation_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<qint64>("bill");
        QTest::addColumn<qint64>("next");     // 0: the toast instead
        QTest::addColumn<qint64>("previous"); // 0: the toast instead
        QTest::newRow("empty list") << QList<qint64>{} << qint64(5) << qint64(0) << qint64(0);
        QTest::newRow("not in the list") << QList<qint64>{11, 12, 13} << qint64(5) << qint64(11) << qint64(0);
        QTest::newRow("first") << QList<qint64>{11, 12, 13} << qint64(11) << qint64(12) << qint64(0);
        QTest::newRow("middle") << QList<qint64>{11, 12, 13} << qint64(12) << qint64(13) << qint64(11);
        QTest::newRow("last") << QList<qint64>{11, 12, 13} << qint64(13) << qint64(0) << qint64(12);
        QTest::newRow("twice: the first counts") << QList<qint64>{11, 12, 11} << qint64(11) << qint64(12) << qint64(0);
    }
    void navigation()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(qint64, bill);
        QFETCH(qint64, next);
        QFETCH(qint64, previous);
        const auto list = tst_bill_form_rules::listOf(ids);
        const auto n = BillFormRules::nextBill(list, bill);
        const auto p = BillFormRules::previousBill(list, bill);
        QCOMPARE(n.item ? BillFormRules::itemBillId(*n.item).value_or(-1) : 0, next);
        QCOMPARE(n.toast, next ? QString() : QStringLiteral("已经是列表最后一张单据了"));
        QCOMPARE(p.item ? BillFormRules::itemBillId(*p.item).value_or(-1) : 0, previous);
        QCOMPARE(p.toast, previous ? QString() : QStringLiteral("已经是列表第一张单据了"));
        if (n.item) // the item keeps its type: a mixed list moves between the forms
            QCOMPARE(n.item->typeId, next % 2 == 0 ? BillType::Sale : BillType::Payment);
    }

    // The list a form is handed: ids as numbers or texts; entries without a type are dropped.
    void handedList()
    {
        const Json list = Json::parse(R"([{"id":7,"typeId":4},{"id":"8","typeId":13},{"id":9},{"id":null,"typeId":1}])");
        const auto items = BillFormRules::billListFromJson(list);
        QCOMPARE(items.size(), 3);
        QCOMPARE(BillFormRules::itemBillId(items[1]), std::optional<qint64>(8));
        QCOMPARE(BillFormRules::itemBillId(items[2]), std::nullopt);
        QCOMPARE(BillFormRules::billListPosition(items, 8), 1);
    }

    void settingsRight_data()
    {
        QTest::addColumn<int>("power"); // -1: the firm has no module 603
        QTest::addColumn<bool>("may");
        QTest::newRow("no module 603") << -1 << true;
        QTest::newRow("power on") << 1 << true;
        QTest::newRow("power off") << 0 << false;
        QTest::newRow("power not given") << 2 << false;
    }
    void settingsRight()
    {
        QFETCH(int, power);
        OrderedMap<qint64, ModuleData> modules;
        ModuleData other;
        other.id = 101;
        other.power = false;
        modules.insert(101, other);
        if (power >= 0) {
            ModuleData m;
            m.id = 603;
            if (power < 2)
                m.power = power == 1;
            modules.insert(603, m);
        }
        QTEST(BillFormRules::mayOpenBillSettings(modules), "may");
    }

    void afterSave_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::addColumn<bool>("deleted");
        QTest::addColumn<qint64>("formBill"); // -1: none
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("choice");
        QTest::addColumn<qint64>("told"); // -1: nothing
        QTest::newRow("existing bill saved") << true << false << qint64(7) << true << false << qint64(1);
        QTest::newRow("existing bill saved and deleted") << true << true << qint64(7) << true << false << qint64(1);
        QTest::newRow("new bill (none)") << true << false << qint64(-1) << false << true << qint64(-1);
        QTest::newRow("new bill (0)") << true << false << qint64(0) << false << true << qint64(-1);
        QTest::newRow("deleted") << false << true << qint64(7) << true << false << qint64(2);
        QTest::newRow("neither") << false << false << qint64(7) << false << false << qint64(-1);
    }
    void afterSave()
    {
        QFETCH(bool, saved);
        QFETCH(bool, deleted);
        QFETCH(qint64, formBill);
        QFETCH(qint64, told);
        const auto a = BillFormRules::afterSave(saved, deleted, formBill < 0 ? std::nullopt : std::optional(formBill));
        QTEST(a.closeTab, "close");
        QTEST(a.showChoice, "choice");
        QCOMPARE(a.savedCallback, told < 0 ? std::nullopt : std::optional(told));
    }

    void saveChoices()
    {
        using C = BillFormRules::SaveChoice;
        const QList<C> expected = {C::None, C::View, C::Print, C::Continue, C::BillCentre, C::Exit, C::None};
        for (int answer = 0; answer <= 6; ++answer)
            QCOMPARE(BillFormRules::saveChoice(answer), expected[answer]);
        QVERIFY(BillFormRules::offerPrint(0, 0));
        QVERIFY(!BillFormRules::offerPrint(1, 0));
        QVERIFY(BillFormRules::offerPrint(1, 1));
    }

    // The number: "()" while empty; only a changed, confirmed text is taken.
    void billNumber()
    {
        QCOMPARE(BillFormRules::billNumberText(QString()), QStringLiteral("()"));
        QCOMPARE(BillFormRules::billNumberText(QStringLiteral("XS-1")), QStringLiteral("(XS-1)"));
        QCOMPARE(BillFormRules::changedBillCode(QStringLiteral("A"), std::nullopt), std::nullopt);
        QCOMPARE(BillFormRules::changedBillCode(QStringLiteral("A"), QStringLiteral("A")), std::nullopt);
        QCOMPARE(BillFormRules::changedBillCode(QStringLiteral("A"), QStringLiteral("B")),
                 std::optional<QString>(QStringLiteral("B")));
        QCOMPARE(BillFormRules::billDateLabel(BillType::SaleOrder), QStringLiteral("交货日期"));
        QCOMPARE(BillFormRules::billDateLabel(BillType::Sale), QStringLiteral("业务日期"));
        const BillConfigData c = tst_bill_form_rules::configAllOn();
        QCOMPARE(BillFormRules::exportTitle(&c, QStringLiteral("XS-1")), QStringLiteral("销售单XS-1"));
        QCOMPARE(BillFormRules::exportTitle(nullptr, QStringLiteral("XS-1")), QStringLiteral("XS-1"));
    }

    void footerList_data()
    {
        using F = BillFormRules::FooterItem;
        using Items = tst_bill_form_rules::Items;
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("configured");
        QTest::addColumn<QString>("off"); // the setting switched off, "" for none
        QTest::addColumn<tst_bill_form_rules::Items>("items");
        const Items all6 = {F::Attach, F::Discount, F::Expense, F::Total,   F::Cash,
                            F::Address, F::Courier, F::Delivery, F::Invoice, F::OtherInfo};
        QTest::newRow("sales") << qint64(4) << true << "" << all6;
        QTest::newRow("purchase") << qint64(1) << true << ""
                                  << Items{F::Attach, F::Discount, F::Expense, F::Total, F::Cash, F::Courier,
                                           F::Delivery, F::Invoice, F::OtherInfo};
        QTest::newRow("purchase order: no expenses")
            << qint64(3) << true << ""
            << Items{F::Attach, F::Discount, F::Total, F::Cash, F::Courier, F::Delivery, F::Invoice, F::OtherInfo};
        QTest::newRow("production") << qint64(11) << true << "" << Items{F::Attach, F::ServiceCash, F::OtherInfo};
        QTest::newRow("transfer") << qint64(7) << true << "" << Items{F::Attach, F::OtherInfo};
        QTest::newRow("sales without send")
            << qint64(4) << true << "send"
            << Items{F::Attach, F::Discount, F::Expense, F::Total, F::Cash, F::Invoice, F::OtherInfo};
        QTest::newRow("sales without pay")
            << qint64(4) << true << "pay"
            << Items{F::Attach, F::Discount, F::Expense, F::Total, F::Address, F::Courier, F::Delivery, F::OtherInfo};
        QTest::newRow("sales without other")
            << qint64(5) << true << "other"
            << Items{F::Attach, F::Discount, F::Expense, F::Cash, F::Address, F::Courier, F::Delivery, F::Invoice};
        QTest::newRow("no configuration") << qint64(4) << false << "" << Items{};
        QTest::newRow("a money bill") << qint64(14) << true << "" << Items{};
    }
    void footerList()
    {
        QFETCH(qint64, type);
        QFETCH(bool, configured);
        QFETCH(QString, off);
        BillConfigData c = tst_bill_form_rules::configAllOn();
        c.showSend = off != QLatin1String("send");
        c.showPay = off != QLatin1String("pay");
        c.showOther = off != QLatin1String("other");
        QList<int> shown;
        for (auto item : BillFormRules::goodsBillFooter(BillType{type}, configured ? &c : nullptr))
            shown << int(item);
        QFETCH(tst_bill_form_rules::Items, items);
        QList<int> expected;
        for (auto item : items)
            expected << int(item);
        QCOMPARE(shown, expected);
    }

    // The buttons on a real bill: the press rounds the deal total as the text promised.
    void rounding_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("billRound");
        QTest::addColumn<double>("deal");
        QTest::addColumn<QString>("text"); // "" no button
        QTest::addColumn<double>("after"); // the deal total after one press; NaN: tips instead
        QTest::newRow("sale, b -1") << qint64(4) << qint64(-1) << 123.45 << "抹零" << 123.0;
        QTest::newRow("sale, b -2") << qint64(4) << qint64(-2) << 123.45 << "抹零" << 123.5;
        QTest::newRow("sale, b -3: within 0.01") << qint64(4) << qint64(-3) << 123.45 << "" << 0.0;
        QTest::newRow("sale, b 0") << qint64(4) << qint64(0) << 123.45 << "" << 0.0;
        QTest::newRow("sale, b 3: rounds itself") << qint64(4) << qint64(3) << 123.45 << "取消抹零" << qQNaN();
        QTest::newRow("purchase, b 0") << qint64(1) << qint64(0) << 1234.56 << "抹零" << 1230.0;
        QTest::newRow("purchase, b -1") << qint64(1) << qint64(-1) << 1234.56 << "抹零" << 1235.0;
        QTest::newRow("purchase, b 3: to 1") << qint64(1) << qint64(3) << 1234.56 << "抹零" << 1235.0;
        QTest::newRow("purchase, b -3: within") << qint64(1) << qint64(-3) << 1234.56 << "" << 0.0;
        QTest::newRow("purchase, whole: to tens") << qint64(1) << qint64(0) << 1234.0 << "抹零" << 1230.0;
    }
    void rounding()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, billRound);
        QFETCH(double, deal);
        QFETCH(QString, text);
        QFETCH(double, after);
        Firm::config->billRound = billRound;
        m_bill->typeId = BillType{type};
        sellOne(deal);
        const bool sale = type >= 4;
        const auto button = [&] {
            return sale ? BillFormRules::saleRoundButton(m_bill->cartTotal, m_bill->autoBillRound, billRound, 0)
                        : BillFormRules::purchaseRoundButton(m_bill->cartTotal, m_bill->autoBillRound, billRound, 0);
        };
        QCOMPARE(button().shown, !text.isEmpty());
        QCOMPARE(button().text, text);
        if (text.isEmpty())
            return;
        const auto press = [&] {
            return sale ? BillFormRules::saleRoundPress(m_bill->autoBillRound, billRound)
                        : BillFormRules::purchaseRoundPress(m_bill->autoBillRound, billRound);
        };
        const auto p = press();
        if (qIsNaN(after)) {
            QCOMPARE(p.kind, BillFormRules::RoundPress::Tips);
            return;
        }
        QCOMPARE(p.kind, BillFormRules::RoundPress::Append);
        m_bill->appendAutoBillRound(p.count);
        m_bill->refreshTotal();
        QCOMPARE(m_bill->finalTotal, after);
        QCOMPARE(button().text, QStringLiteral("取消抹零"));
        QCOMPARE(press().kind, BillFormRules::RoundPress::Cancel);
        m_bill->cancelAutoBillRound();
        m_bill->refreshTotal();
        QCOMPARE(m_bill->finalTotal, deal);
        QCOMPARE(button().text, QStringLiteral("抹零"));
    }

    void roundingNotInDraft()
    {
        QVERIFY(!BillFormRules::saleRoundButton(123.45, 0, -1, 1).shown);
        QVERIFY(!BillFormRules::purchaseRoundButton(123.45, 0, 0, 1).shown);
        QVERIFY(!BillFormRules::purchaseRoundButton(0, 0, 0, 0).shown);
    }

    void discountText_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("promote");
        QTest::addColumn<QString>("tips");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 1.0 << "" << "" << "";
        QTest::newRow("rate") << 0.9 << "" << "" << "折扣率0.90,";
        QTest::newRow("all three") << 0.85 << "满100减5" << "共:10.00" << "折扣率0.85,满100减5,共:10.00";
        QTest::newRow("tips only") << 1.0 << "" << "共:3.00" << "共:3.00";
    }
    void discountText()
    {
        firmFormat().zeroPadding = true; // the rate with the firm's two places
        QFETCH(double, rate);
        QFETCH(QString, promote);
        QFETCH(QString, tips);
        QTEST(BillFormRules::billDiscountText(rate, promote, tips), "text");
        QVERIFY(BillFormRules::discountItemShown(0, QString()));
        QVERIFY(!BillFormRules::discountItemShown(1, QString()));
        QVERIFY(!BillFormRules::mayDiscount(BillType::Sale, false));
        QVERIFY(BillFormRules::mayDiscount(BillType::SaleReturn, false));
        QVERIFY(BillFormRules::mayDiscount(BillType::Sale, true));
        QVERIFY(BillFormRules::hidesAmount(BillType::Purchase, false));
        QVERIFY(!BillFormRules::hidesAmount(BillType::Sale, false));
        QVERIFY(!BillFormRules::hidesAmount(BillType::Purchase, true));
    }

    void shippingAndInvoice()
    {
        CustomerAddressData a;
        QCOMPARE(BillFormRules::addressText(a), QString());
        a.address = QStringLiteral("东街1号");
        QCOMPARE(BillFormRules::addressText(a), QStringLiteral(" \n东街1号"));
        a.linkman = QStringLiteral("王五");
        a.tel = QStringLiteral("138");
        QCOMPARE(BillFormRules::addressText(a), QStringLiteral("王五 138\n东街1号"));
        QVERIFY(BillFormRules::addressPanelTakesInput(1));
        QVERIFY(!BillFormRules::addressPanelTakesInput(2));
        QVERIFY(!BillFormRules::shippingPanelShown(false, QString()));
        QVERIFY(BillFormRules::shippingPanelShown(false, QStringLiteral("SF1")));
        QVERIFY(BillFormRules::shippingPanelShown(true, QString()));
        QCOMPARE(BillFormRules::invoiceText(std::nullopt), QString());
        QCOMPARE(BillFormRules::invoiceText(0), QStringLiteral("未开票"));
        QCOMPARE(BillFormRules::invoiceText(1), QStringLiteral("已开票"));
        QCOMPARE(BillFormRules::invoiceText(2), QStringLiteral("无需票"));
        QCOMPARE(BillFormRules::invoiceText(7), QStringLiteral("无需票"));
        QCOMPARE(BillFormRules::invoiceChoices(),
                 (QStringList{QStringLiteral("未开票    "), QStringLiteral("已开票    "), QStringLiteral("无需票")}));
    }

    void historyRows()
    {
        Firm::billConfigList.insert(4, tst_bill_form_rules::configAllOn());
        m_bill->typeId = BillType::Sale;
        QVERIFY(BillFormRules::billHistoryRows(*m_bill).isEmpty());
        m_bill->id = 7;
        m_bill->makerName = QStringLiteral("张三");
        m_bill->createTime = QStringLiteral("2024-06-01 10:00:00");
        m_bill->accountName = QStringLiteral("李四");
        m_bill->sendTime = QStringLiteral("2024-06-02 11:00:00");
        m_bill->sendName = QStringLiteral("王五");
        m_bill->printCount = 2;
        const auto rows = BillFormRules::billHistoryRows(*m_bill);
        QStringList texts;
        for (const auto &r : rows)
            texts << r.text;
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[1].kind, BillFormRules::HistoryRow::CreateTime);
        QCOMPARE(texts[0], QStringLiteral("制单人：张三"));
        QCOMPARE(texts[1], QStringLiteral("创建时间:"));
        QCOMPARE(texts[2], QStringLiteral("下单 人：李四"));
        QCOMPARE(texts[3], QStringLiteral("发货 人：王五"));
        QVERIFY(texts[4].startsWith(QStringLiteral("发货 时间：")));
        QCOMPARE(texts[5], QStringLiteral("打印次数：2"));
        Firm::billConfigList.clear();
    }

    void badge_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("source");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        const QColor primary(Qt::blue);
        QTest::newRow("shop order draft") << qint64(4) << qint64(2) << qint64(0) << "商城订单" << QColor::fromRgba(0xFFF13D92);
        QTest::newRow("shop order placed") << qint64(4) << qint64(2) << qint64(1) << "已下单" << QColor::fromRgba(0xFFF13D92);
        QTest::newRow("sale draft") << qint64(4) << qint64(0) << qint64(0) << "已草稿" << QColor::fromRgba(0xFF59B21E);
        QTest::newRow("sale placed") << qint64(4) << qint64(0) << qint64(1) << "已下单" << primary;
        QTest::newRow("order at 2") << qint64(3) << qint64(0) << qint64(2) << "已完成" << QColor::fromRgba(0xFFEEA300);
        QTest::newRow("beyond") << qint64(4) << qint64(0) << qint64(3) << "全部" << QColor::fromRgba(0xFFA5A5A5);
    }
    void badge()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, source);
        QFETCH(qint64, status);
        Firm::billConfigList.insert(4, tst_bill_form_rules::configAllOn());
        BillConfigData order = tst_bill_form_rules::configAllOn();
        order.statusName = order.rawStatusName = QStringLiteral("草稿,下单,完成");
        Firm::billConfigList.insert(3, order);
        const auto b = BillFormRules::billBadge(status, source, BillType{type}, QColor(Qt::blue));
        QTEST(b.text, "text");
        QTEST(b.color, "color");
        Firm::billConfigList.clear();
    }
};

QTEST_GUILESS_MAIN(TstBillFormRules)
#include "tst_bill_form_rules.moc"

} // namespace tst_bill_form_rules
