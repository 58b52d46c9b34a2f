// labels: unit
// The bill page's action bar over id, type, status, rights, print control and "show_send";
// copy and convert into a clean draft; the money block's rows and masks; the result panel's and
// the receipt body's buttons; the head's ribbon, history text and partner buttons.
#include "model/bill/bill_model.h"
#include "model/bill/bill_page_actions.h"
#include "model/core_wiring.h"
#include "model/config/firm.h"
#include "test_env.h"
#include "util/firm_format.h"
#include "util/pub_function.h"

#include <QtTest>

namespace tst_bill_page_actions {

using BillPageActions::BarButton;
using BillPageActions::SheetEntry;
using Bar = QList<BarButton>;
using Sheet = QList<SheetEntry>;

class TstBillPageActions : public QObject {
    Q_OBJECT
    std::unique_ptr<testenv::PrefsFixture> m_prefs;
    std::unique_ptr<BM> m_bill;

    CartGoods *addLine(double endQty = 0)
    {
        auto *line = new CartGoods(m_bill.get());
        line->id = 601;
        line->name = QStringLiteral("螺丝");
        auto sku = std::make_shared<GoodsSku>(line);
        sku->idMap[SkuKey::spec] = 1;
        sku->cartPrice = 5;
        sku->setQty(2);
        sku->endQty = endQty;
        line->itemList.append(sku);
        m_bill->cartGoodsList.append(line);
        return line;
    }
    // A posted sales order as the bill list opens it.
    void postedOrder(std::optional<qint64> invoice = 1)
    {
        testenv::wait(m_bill->setInvoice(invoice)); // still a draft here: nothing is sent
        m_bill->typeId = BillType::SaleOrder;
        m_bill->id = 88;
        m_bill->status = 2;
        m_bill->settle = 1;
        m_bill->source = 2;
        m_bill->code = QStringLiteral("XD-0001");
        m_bill->summary = QStringLiteral("螺丝×2");
        m_bill->printCount = 3;
        m_bill->accountName = QStringLiteral("张三");
        m_bill->accountTime = QStringLiteral("2026-01-02 10:00:00");
        m_bill->sendName = QStringLiteral("李四");
        m_bill->sendTime = QStringLiteral("2026-01-03 10:00:00");
        m_bill->otherWriteMoney = 12;
        m_bill->orderMoney = 30;
        m_bill->orderIdList = {4242};
        TpData tp;
        tp.id = 7;
        tp.name = QStringLiteral("五金店");
        m_bill->tp = tp;
        auto cash = std::make_shared<SubjectItem>();
        cash->code = QStringLiteral("1001");
        cash->name = QStringLiteral("现金");
        cash->money = 10;
        m_bill->cash.itemList << cash;
        m_bill->cash.sumMoney = 10;
        addLine(1);
    }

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
    void cleanup()
    {
        m_bill.reset();
        Firm::reset();
    }

    void actionBar_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<qint64>("printControl");
        QTest::addColumn<bool>("showSend");
        QTest::addColumn<bool>("forceEnd");
        QTest::addColumn<bool>("viewCost");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<int>("lines");
        QTest::addColumn<Sheet>("sheet");
        QTest::addColumn<Bar>("bar");
        const Bar saves{BarButton::Print, BarButton::Draft, BarButton::Post};
        QTest::newRow("new stock bill: no more button") << 0LL << 8LL << 0LL << 0LL << true << false << true << false
                                                         << 3 << Sheet{} << saves;
        QTest::newRow("new stock bill, print control: no print")
            << 0LL << 7LL << 0LL << 1LL << true << false << true << false << 3 << Sheet{}
            << Bar{BarButton::Draft, BarButton::Post};
        QTest::newRow("new bill without lines: nothing")
            << 0LL << 4LL << 0LL << 0LL << true << false << true << false << 0 << Sheet{} << Bar{};
        QTest::newRow("save result shown: nothing")
            << 0LL << 4LL << 1LL << 0LL << true << false << true << true << 3 << Sheet{} << Bar{};
        QTest::newRow("posted sale with show_send")
            << 5LL << 4LL << 1LL << 1LL << true << false << false << false << 3
            << Sheet{SheetEntry::Share, SheetEntry::Copy, SheetEntry::Convert, SheetEntry::Labels}
            << Bar{BarButton::More, BarButton::Rollback, BarButton::Print, BarButton::Send};
        QTest::newRow("posted sale without show_send")
            << 5LL << 4LL << 1LL << 0LL << false << false << false << false << 3
            << Sheet{SheetEntry::Share, SheetEntry::Copy, SheetEntry::Convert, SheetEntry::Labels}
            << Bar{BarButton::More, BarButton::Rollback, BarButton::Print};
        QTest::newRow("new sale with cost right")
            << 0LL << 4LL << 0LL << 0LL << true << false << true << false << 2
            << Sheet{SheetEntry::Labels, SheetEntry::Cost}
            << Bar{BarButton::More, BarButton::Print, BarButton::Draft, BarButton::Post, BarButton::Send};
        QTest::newRow("saved purchase draft: no cost entry")
            << 9LL << 1LL << 0LL << 0LL << true << false << true << false << 2
            << Sheet{SheetEntry::Copy, SheetEntry::Convert, SheetEntry::Delete, SheetEntry::Labels}
            << Bar{BarButton::More, BarButton::Print, BarButton::Draft, BarButton::Post};
        QTest::newRow("sales return with cost right")
            << 0LL << 5LL << 0LL << 0LL << false << false << true << false << 1
            << Sheet{SheetEntry::Labels, SheetEntry::Cost} << Bar{BarButton::More, BarButton::Print, BarButton::Draft, BarButton::Post};
        QTest::newRow("placed sales order: force end and execute")
            << 9LL << 6LL << 1LL << 0LL << true << false << true << false << 2
            << Sheet{SheetEntry::Share, SheetEntry::ForceEnd, SheetEntry::Copy, SheetEntry::Convert, SheetEntry::Labels,
                     SheetEntry::Cost}
            << Bar{BarButton::More, BarButton::Rollback, BarButton::Print, BarButton::Execute};
        QTest::newRow("completed order with force-ended quantities")
            << 9LL << 3LL << 2LL << 0LL << true << true << true << false << 2
            << Sheet{SheetEntry::Share, SheetEntry::RestoreEnd, SheetEntry::Copy, SheetEntry::Convert,
                     SheetEntry::Labels}
            << Bar{BarButton::More, BarButton::Rollback, BarButton::Print};
        QTest::newRow("completed order without them")
            << 9LL << 6LL << 2LL << 0LL << true << false << false << false << 2
            << Sheet{SheetEntry::Share, SheetEntry::Copy, SheetEntry::Convert, SheetEntry::Labels}
            << Bar{BarButton::More, BarButton::Rollback, BarButton::Print};
        QTest::newRow("shipped sale: no send")
            << 9LL << 4LL << 2LL << 0LL << true << false << false << false << 2
            << Sheet{SheetEntry::Share, SheetEntry::Copy, SheetEntry::Convert, SheetEntry::Labels}
            << Bar{BarButton::More, BarButton::Rollback, BarButton::Print};
    }
    void actionBar()
    {
        BillPageActions::ActionInputs in;
        QFETCH(qint64, id);
        QFETCH(qint64, type);
        QFETCH(qint64, status);
        QFETCH(qint64, printControl);
        QFETCH(bool, showSend);
        QFETCH(bool, forceEnd);
        QFETCH(bool, viewCost);
        QFETCH(bool, saved);
        QFETCH(int, lines);
        in.id = id;
        in.type = BillType{type};
        in.status = status;
        in.printBillControl = printControl;
        in.showSend = showSend;
        in.hasForceEnd = forceEnd;
        in.viewCost = viewCost;
        in.saved = saved;
        in.lines = lines;
        const auto got = BillPageActions::functionButton(in);
        QTEST(got.sheet, "sheet");
        QTEST(got.bar, "bar");
    }

    // The bill's own force-completed quantities decide the undo entry; a missing type
    // configuration is "show_send" off.
    void actionInputsFromBill()
    {
        m_bill->typeId = BillType::SaleOrder;
        m_bill->id = 9;
        m_bill->status = 2;
        addLine(0);
        QVERIFY(!BillPageActions::functionButton(BillPageActions::ActionInputs::of(*m_bill)).sheet.contains(
            SheetEntry::RestoreEnd));
        m_bill->cartGoodsList.first()->itemList.first()->endQty = 2;
        QVERIFY(BillPageActions::functionButton(BillPageActions::ActionInputs::of(*m_bill)).sheet.contains(
            SheetEntry::RestoreEnd));
        m_bill->typeId = BillType::Sale;
        m_bill->status = 1;
        QVERIFY(!BillPageActions::functionButton(BillPageActions::ActionInputs::of(*m_bill)).bar.contains(BarButton::Send));
    }

    void sendAndExecute()
    {
        QVERIFY(BillPageActions::sendDirect(0, 9));
        QVERIFY(!BillPageActions::sendDirect(0, 10));
        QVERIFY(BillPageActions::sendDirect(5, 30));
        QCOMPARE(BillPageActions::executeTargetType(BillType::SaleOrder), BillType::Sale);
        QCOMPARE(BillPageActions::executeTargetType(BillType::PurchaseOrder), BillType::Purchase);
        QVERIFY(BillPageActions::shareSupported(BillType::PurchaseOrder));
        QVERIFY(!BillPageActions::shareSupported(BillType::Transfer));
        QCOMPARE(BillPageActions::sheetTitle(SheetEntry::Cost, true), QStringLiteral("隐藏成本和利润"));
        QCOMPARE(BillPageActions::sheetTitle(SheetEntry::Cost, false), QStringLiteral("显示成本和利润"));
    }

    // A copy is a clean draft: nothing of the stored bill's history comes along.
    void copyIsCleanDraft()
    {
        postedOrder();
        BillPageActions::copyBill(*m_bill);
        QCOMPARE(m_bill->id, 0);
        QCOMPARE(m_bill->status, 0);
        QVERIFY(m_bill->code.isEmpty());
        QVERIFY(m_bill->summary.isEmpty());
        QCOMPARE(m_bill->settle, 0);
        QCOMPARE(m_bill->source, 0);
        QCOMPARE(m_bill->printCount, 0);
        QVERIFY(m_bill->accountName.isEmpty() && m_bill->accountTime.isEmpty());
        QVERIFY(m_bill->sendName.isEmpty() && m_bill->sendTime.isEmpty());
        QCOMPARE(m_bill->otherWriteMoney, 0.0);
        QCOMPARE(m_bill->cartGoodsList.first()->itemList.first()->endQty, 0.0);
        QCOMPARE(m_bill->headJson["settle"].get<qint64>(), 0);
        // The order advance and order link are the stored bill's; it was invoiced, the copy not.
        QCOMPARE(m_bill->orderMoney, 0.0);
        QVERIFY(m_bill->orderIdList.isEmpty());
        QCOMPARE(m_bill->invoice(), std::nullopt);
        // What the user entered stays.
        QCOMPARE(m_bill->tp.id, std::optional<qint64>(7));
        QCOMPARE(m_bill->cash.itemList.size(), 1);
        QCOMPARE(m_bill->cartGoodsList.size(), 1);
        QCOMPARE(m_bill->typeId, BillType::SaleOrder);
        // A never-saved bill has no ribbon.
        QVERIFY(!BillPageActions::stateRibbon(m_bill->typeId, m_bill->source, m_bill->status, false, Qt::blue,
                                              Qt::darkBlue, Qt::black));
    }

    void convert_data()
    {
        QTest::addColumn<qint64>("from");
        QTest::addColumn<qint64>("to");
        QTest::addColumn<bool>("keepsPartner");
        QTest::addColumn<bool>("keepsGroups");
        QTest::addColumn<std::optional<qint64>>("invoice");
        QTest::addColumn<std::optional<qint64>>("invoiceAfter");
        const std::optional<qint64> none;
        QTest::newRow("sale to purchase") << 4LL << 1LL << false << true << std::optional<qint64>(1) << none;
        QTest::newRow("sale to sales return") << 4LL << 5LL << true << true << std::optional<qint64>(2)
                                              << std::optional<qint64>(2);
        QTest::newRow("sale to transfer") << 4LL << 7LL << false << false << std::optional<qint64>(0)
                                          << std::optional<qint64>(0);
        QTest::newRow("purchase order to purchase") << 3LL << 1LL << true << true << none << none;
        QTest::newRow("transfer to sale") << 7LL << 4LL << false << false << std::optional<qint64>(1) << none;
    }
    void convert()
    {
        QFETCH(qint64, from);
        QFETCH(qint64, to);
        QFETCH(std::optional<qint64>, invoice);
        postedOrder(invoice);
        m_bill->typeId = BillType{from};
        BillPageActions::convertBill(*m_bill, BillType{to});
        QCOMPARE(m_bill->typeId, BillType{to});
        QCOMPARE(m_bill->id, 0);
        QCOMPARE(m_bill->status, 0);
        QVERIFY(m_bill->code.isEmpty());
        QCOMPARE(m_bill->printCount, 0);
        QCOMPARE(m_bill->cartGoodsList.first()->itemList.first()->endQty, 0.0);
        QTEST(m_bill->tp.id.has_value(), "keepsPartner");
        QTEST(!m_bill->cash.itemList.isEmpty(), "keepsGroups");
        QCOMPARE(m_bill->cartGoodsList.size(), 1);
        QCOMPARE(m_bill->orderMoney, 0.0);
        QVERIFY(m_bill->orderIdList.isEmpty());
        QTEST(m_bill->invoice(), "invoiceAfter");
    }

    void moneyBlock()
    {
        using BillPageActions::moneyRows;
        const auto none = moneyRows(false, false);
        QVERIFY(!none.goodsTotal && !none.discount && !none.expenses && !none.divider);
        const auto fees = moneyRows(false, true);
        QVERIFY(fees.goodsTotal && fees.expenses && !fees.discount && !fees.divider);
        QVERIFY(moneyRows(true, true).divider);
        // Without a configuration both are off.
        QVERIFY(!moneyRows(BillType::Sale).goodsTotal);
        for (qint64 t : {1, 2, 3}) {
            QVERIFY(BillPageActions::maskMoney(BillType{t}, false));
            QVERIFY(!BillPageActions::maskMoney(BillType{t}, true));
        }
        QVERIFY(!BillPageActions::maskMoney(BillType::Sale, false));
        QVERIFY(!BillPageActions::discountAllowed(BillType::Sale, false));
        QVERIFY(BillPageActions::discountAllowed(BillType::SaleReturn, false));
        QVERIFY(BillPageActions::discountAllowed(BillType::SaleOrder, false));
        QVERIFY(BillPageActions::discountAllowed(BillType::Sale, true));
        QCOMPARE(BillPageActions::roundControl(BillType::Sale, 0), BillPageActions::RoundControl::Sale);
        QCOMPARE(BillPageActions::roundControl(BillType::PurchaseReturn, 0), BillPageActions::RoundControl::Purchase);
        QCOMPARE(BillPageActions::roundControl(BillType::Sale, 1), BillPageActions::RoundControl::None);
    }

    void resultPanel()
    {
        using B = BillPageActions::OkButton;
        using L = QList<B>;
        QCOMPARE(BillPageActions::okButtons(std::nullopt, 0, 2, BillType::SaleOrder), (L{B::Print, B::BillCentre, B::Continue}));
        QCOMPARE(BillPageActions::okButtons(5, 1, 0, BillType::Sale), (L{B::View, B::Share, B::BillCentre, B::Continue}));
        QCOMPARE(BillPageActions::okButtons(5, 1, 1, BillType::SaleReturn), (L{B::View, B::Print, B::Share, B::BillCentre, B::Continue}));
        QCOMPARE(BillPageActions::okButtons(5, 0, 1, BillType::Purchase), (L{B::View, B::Print, B::BillCentre, B::Continue}));
    }

    void receiptButtons()
    {
        using B = BillPageActions::ReceiptButton;
        using L = QList<B>;
        QCOMPARE(BillPageActions::receiptButtons(0, 0, false), (L{B::Print, B::Share, B::Draft, B::Post}));
        QCOMPARE(BillPageActions::receiptButtons(3, 0, false), (L{B::Delete, B::Print, B::Share, B::Draft, B::Post}));
        QCOMPARE(BillPageActions::receiptButtons(3, 1, false), (L{B::Rollback, B::Print, B::Share}));
        QCOMPARE(BillPageActions::receiptButtons(0, 1, true), L{});
    }

    void ribbon_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<qint64>("source");
        QTest::addColumn<qint64>("status");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("outline");
        QTest::addColumn<QColor>("text");
        QTest::newRow("type 0") << 0LL << 1LL << 1LL << false << false << false << QColor();
        QTest::newRow("never saved") << 4LL << 0LL << 1LL << false << false << false << QColor();
        QTest::newRow("shop order draft") << 6LL << 2LL << 0LL << false << true << true << QColor::fromRgba(0xFFF13D92);
        QTest::newRow("draft") << 4LL << 1LL << 0LL << false << true << true << QColor::fromRgba(0xFF59B21E);
        QTest::newRow("placed") << 4LL << 1LL << 1LL << false << true << false << QColor(Qt::white);
        QTest::newRow("placed, dark") << 4LL << 1LL << 1LL << true << true << false << QColor::fromRgba(0xFFC9C9C9);
        QTest::newRow("done") << 4LL << 1LL << 2LL << true << true << false << QColor::fromRgba(0xFF333333);
    }
    void ribbon()
    {
        QFETCH(qint64, type);
        QFETCH(qint64, source);
        QFETCH(qint64, status);
        QFETCH(bool, dark);
        const auto r = BillPageActions::stateRibbon(BillType{type}, source, status, dark, Qt::blue, Qt::darkBlue, Qt::black);
        QTEST(r.has_value(), "shown");
        if (!r)
            return;
        QTEST(r->outline, "outline");
        QTEST(r->textColor, "text");
        QCOMPARE(r->fill.isValid(), !r->outline);
        if (source == 2 && status == 0)
            QCOMPARE(r->text, QStringLiteral("商城订单"));
    }

    void historyAndButtons()
    {
        AcntTotalData t;
        t.billCount = 4;
        t.billTotal = 1200;
        t.acntCount = 2;
        t.acntTotal = -300;
        t.debt = 900;
        const QString text = BillPageActions::supplierHistoryText(t);
        QVERIFY2(text.contains(QStringLiteral("付款 ┋2┋ 笔 ┋") + roundToCurrency(300.0) + QStringLiteral("┋")),
                 qPrintable(text));
        QVERIFY(text.startsWith(QStringLiteral("历史交易 ┋4┋ 单 ┋")));
        QVERIFY(text.endsWith(QStringLiteral("欠款 ‡") + roundToCurrency(900.0) + QStringLiteral("‡")));
        for (qint64 t2 : {4, 5, 1, 2})
            QVERIFY(BillPageActions::rebuyShown(BillType{t2}, true));
        QVERIFY(!BillPageActions::rebuyShown(BillType::PurchaseOrder, true));
        QVERIFY(!BillPageActions::rebuyShown(BillType::Sale, false));
        QCOMPARE(BillPageActions::cashOrPayType(BillType::SaleReturn), BillType::Receipt);
        QCOMPARE(BillPageActions::cashOrPayType(BillType::PurchaseOrder), BillType::Payment);
        QCOMPARE(BillPageActions::cashOrPayType(BillType::Transfer), BillType::Opening);
        QCOMPARE(BillPageActions::cashOrPayText(BillType::SaleOrder), QStringLiteral("去收款"));
        QCOMPARE(BillPageActions::cashOrPayText(BillType::PurchaseReturn), QStringLiteral("去付款"));
    }
};

QTEST_GUILESS_MAIN(TstBillPageActions)

#include "tst_bill_page_actions.moc"

} // namespace tst_bill_page_actions
